# gyro_add_resources(<target> <script.rc>)
#
# Compiles the resource script with rescomp at build time and adds the generated source,
# which defines the module's resource directory (the exported symbol gyro_resources), to
# the target. Call it on the shared library or executable that is to carry the
# resources, once per target: a static library's resource object would not be linked in
# when nothing refers to it. The build reruns rescomp when the script or any file it
# includes changes (rescomp writes a dependency file), and fails with the file and line
# of the first fault in a malformed script.
function(gyro_add_resources target script)
    get_target_property(existing ${target} GYRO_RESOURCE_SCRIPT)
    if(existing)
        message(FATAL_ERROR "gyro_add_resources: ${target} already carries ${existing}")
    endif()
    get_filename_component(script_path ${script} ABSOLUTE)
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
    add_custom_command(
        OUTPUT ${output}
        COMMAND rescomp ${script_path} -o ${output} --depfile ${output}.d
        DEPENDS rescomp ${script_path}
        DEPFILE ${output}.d
        COMMENT "Compiling resources ${script} for ${target}"
        VERBATIM)
    target_sources(${target} PRIVATE ${output})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
        # A program's own directory must be visible to the module loader's dlsym.
        target_link_options(${target} PRIVATE "LINKER:--export-dynamic-symbol=gyro_resources")
    endif()
    set_property(TARGET ${target} PROPERTY GYRO_RESOURCE_SCRIPT ${script_path})
endfunction()
