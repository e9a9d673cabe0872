# Adds each listed folder that holds a CMakeLists.txt; folders are filled in as the
# project grows, so an empty one is skipped rather than an error.
function(gyro_add_subdirectories)
    foreach(dir IN LISTS ARGN)
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
            add_subdirectory(${dir})
        endif()
    endforeach()
endfunction()

# gyro_add_test(NAME name SOURCES ... LIBS ...)
# One GoogleTest program per folder of tests; each test case becomes a CTest test.
function(gyro_add_test)
    cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock gyro_test_main)
    include(GoogleTest)
    gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${GYRO_BIN_DIR}
                         PROPERTIES ENVIRONMENT "GYRO_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp")
endfunction()

# gyro_add_bench(NAME name SOURCES ... LIBS ...)
function(gyro_add_bench)
    cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
    find_package(benchmark REQUIRED)
    add_executable(${B_NAME} ${B_SOURCES})
    target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# gyro_add_fuzz(NAME name SOURCES ... LIBS ...)
function(gyro_add_fuzz)
    cmake_parse_arguments(F "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${F_NAME} ${F_SOURCES})
    target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
endfunction()

# Names a shared library the way the component's platform expects its modules:
# gyro_module_name(target "Gyrospect.dll") gives a file without the "lib" prefix.
function(gyro_module_name target file)
    get_filename_component(stem ${file} NAME_WLE)
    get_filename_component(ext ${file} LAST_EXT)
    set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${stem} SUFFIX ${ext})
endfunction()
