# Every dependency comes from Debian packages (scripts/install-deps.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(GTest REQUIRED)
# Without the windows (-DLANQUE_GUI=OFF) neither Qt Gui nor Widgets is looked for: what builds then
# cannot link them.
if(LANQUE_GUI)
    find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Network Test Multimedia DBus)
else()
    find_package(Qt6 6.4 REQUIRED COMPONENTS Core Network Test)
endif()
find_package(Qt6Keychain REQUIRED)
find_package(QCoro6 REQUIRED COMPONENTS Core)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
# Debian's cpp-httplib is a compiled library whose struct layout depends on the defines of its
# .pc file: it must be found through pkg-config, never by including the header alone.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
