# lanque_add_test(NAME name LABEL core|net|data|service|gui SOURCES ... LIBS ...)
# Adds one test executable (in build/bin) and registers it with CTest. Every test runs
# offscreen, in UTF-8, with its own HOME and XDG folders set up by tests/run-isolated.sh.
function(lanque_add_test)
    cmake_parse_arguments(T "" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE lanque_common_config ${T_LIBS})
    add_test(NAME ${T_NAME}
             COMMAND ${CMAKE_SOURCE_DIR}/tests/run-isolated.sh $<TARGET_FILE:${T_NAME}>)
    set_tests_properties(${T_NAME} PROPERTIES
        LABELS "${T_LABEL}"
        TIMEOUT 600
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8")
endfunction()
