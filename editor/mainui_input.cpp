#include "mainui.hpp"

bool SkorvelUI::onMouse(const MouseEvent&)
{
    return false;
}

bool SkorvelUI::onMotion(const MotionEvent&)
{
    return false;
}
