# Build configuration values, compiled into the generated header <lanque/BuildConfig.h>.
# The defaults point at the local service on 127.0.0.1 so that a fresh build works against
# build/bin/lanque-service out of the box.
set(LANQUE_HOST_A "127.0.0.1" CACHE STRING "Service host candidate A (chosen twice out of three)")
set(LANQUE_HOST_B "127.0.0.1" CACHE STRING "Service host candidate B")
set(LANQUE_SITE_HOST "127.0.0.1:28080" CACHE STRING "Web-site host of the service, host[:port]")
set(LANQUE_PORT_OFFSET "20000" CACHE STRING "Offset added to every fixed service port (0 for the real service)")
set(LANQUE_REGION_LOOKUP_URL "http://127.0.0.1:28080/region" CACHE STRING
    "Phone-segment lookup address; the number is appended after ?tel=")
set(LANQUE_UPDATE_PUBLIC_KEY "" CACHE STRING "Ed25519 public key (64 hex digits) that signs update packages")

if(LANQUE_PORT_OFFSET LESS 0 OR LANQUE_PORT_OFFSET GREATER 27412)
    message(FATAL_ERROR "LANQUE_PORT_OFFSET must lie between 0 and 27412")
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildConfig.h.in
               ${CMAKE_BINARY_DIR}/generated/lanque/BuildConfig.h @ONLY)
add_library(lanque_build_config INTERFACE)
target_include_directories(lanque_build_config INTERFACE ${CMAKE_BINARY_DIR}/generated)
