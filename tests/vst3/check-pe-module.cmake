# Fails unless the PE module MODULE exports the VST3 entry points and imports none of the
# MinGW runtime DLLs. Run with cmake -DOBJDUMP=... -DMODULE=... -P.
execute_process(COMMAND "${OBJDUMP}" -p "${MODULE}" OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} could not read ${MODULE}")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
foreach(import IN LISTS imports)
  if(import MATCHES "(libgcc|libstdc\\+\\+|libwinpthread)")
    message(FATAL_ERROR "${MODULE} depends on a MinGW runtime DLL: ${import}")
  endif()
endforeach()

foreach(symbol GetPluginFactory InitDll ExitDll)
  if(NOT dump MATCHES "\\] ${symbol}\n")
    message(FATAL_ERROR "${MODULE} does not export ${symbol}")
  endif()
endforeach()
message(STATUS "imports: ${imports}")
