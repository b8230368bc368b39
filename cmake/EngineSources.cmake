# The engine's sources, shared by the desktop and web builds: the game logic and the platform seams, then the
# platform folders a build names (src/platform/NAME).
function(ludovant_engine_sources out root)
    set(sources)
    foreach(folder base run model scene motion events actions expr platform)
        file(GLOB found CONFIGURE_DEPENDS ${root}/src/${folder}/*.cpp)
        list(APPEND sources ${found})
    endforeach()
    foreach(folder ${ARGN})
        file(GLOB found CONFIGURE_DEPENDS ${root}/src/platform/${folder}/*.cpp)
        list(APPEND sources ${found})
    endforeach()
    set(${out} ${sources} PARENT_SCOPE)
endfunction()
