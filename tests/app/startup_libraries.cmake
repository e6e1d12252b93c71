# The program starts without FFmpeg, libcurl and Qt's network library (with the Kerberos and proxy
# libraries it pulls in): neither the executable nor what it loads at start needs them; the modules
# beside it that load FFmpeg and libcurl on first use do, and the UDP link is on the system's own
# sockets.
#   cmake -DPROGRAM=<Quorvaline> -P startup_libraries.cmake
get_filename_component(folder "${PROGRAM}" DIRECTORY)
set(heavy "libavcodec|libavformat|libavutil|libswscale|libcurl|libQt6Network|libgssapi_krb5|libproxy")
execute_process(COMMAND ldd "${PROGRAM}" OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ldd ${PROGRAM} failed")
endif()
string(REGEX MATCHALL "(${heavy})[^ ]*" found "${out}")
if(found)
  message(FATAL_ERROR "the program loads at start: ${found}")
endif()
foreach(module avi:libavcodec ftp:libcurl)
  string(REPLACE ":" ";" pair "${module}")
  list(GET pair 0 name)
  list(GET pair 1 needs)
  execute_process(COMMAND ldd "${folder}/libquor_${name}.so" OUTPUT_VARIABLE out RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "${needs}")
    message(FATAL_ERROR "libquor_${name}.so is missing beside the program or does not load ${needs}")
  endif()
endforeach()
