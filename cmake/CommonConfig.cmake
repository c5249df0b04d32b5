# One interface target that every target of ours links: language level, warnings, Qt safety.
option(LANQUE_WERROR "Treat compiler warnings as errors (CI and scripts/test.sh turn it on)" OFF)

add_library(lanque_common_config INTERFACE)
target_compile_features(lanque_common_config INTERFACE cxx_std_20)
target_compile_options(lanque_common_config INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-qual -Wformat=2
    $<$<BOOL:${LANQUE_WERROR}>:-Werror>)
target_compile_definitions(lanque_common_config INTERFACE
    QT_NO_CONTEXTLESS_CONNECT
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_FOREACH
    QT_USE_QSTRINGBUILDER
    QT_NO_CAST_FROM_ASCII)
# A program records only the shared libraries it really uses: each one is loaded at every start.
target_link_options(lanque_common_config INTERFACE LINKER:--as-needed)
