// The editor's two typefaces, embedded in the module.
#pragma once

extern const unsigned char kFontRegular[];
extern const unsigned int kFontRegular_size;
extern const unsigned char kFontMedium[];
extern const unsigned int kFontMedium_size;
