# The libraries of the browser build, from the prefix that tools/web/build_deps.sh fills
# (SD_WEB_DEPS: include/, lib/, lib/cmake/). Gives them the same target names the desktop
# build uses, so the engine's CMake file is the same for both. The server, the tools, the
# tests and the benchmarks are not built for the browser.
set(SD_WEB_DEPS "" CACHE PATH "Prefix holding the web build's libraries (tools/web/build_deps.sh)")
if(NOT SD_WEB_DEPS OR NOT EXISTS "${SD_WEB_DEPS}/lib")
  message(FATAL_ERROR "SD_WEB_DEPS must name the prefix tools/web/build_deps.sh made "
                      "(got \"${SD_WEB_DEPS}\")")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH "${SD_WEB_DEPS}")
list(PREPEND CMAKE_PREFIX_PATH "${SD_WEB_DEPS}")

# A target under the desktop's name that links the first of `candidates` that exists.
function(sd_web_target name)
  if(TARGET ${name})
    return()
  endif()
  foreach(c IN LISTS ARGN)
    if(TARGET ${c})
      add_library(${name} INTERFACE IMPORTED)
      target_link_libraries(${name} INTERFACE ${c})
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "web build: none of ${ARGN} found in ${SD_WEB_DEPS} (for ${name})")
endfunction()

# A static library of the prefix as an imported target.
function(sd_web_static name file)
  if(NOT EXISTS "${SD_WEB_DEPS}/lib/${file}")
    message(FATAL_ERROR "web build: ${SD_WEB_DEPS}/lib/${file} is missing (run tools/web/build_deps.sh)")
  endif()
  add_library(${name} STATIC IMPORTED)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${SD_WEB_DEPS}/lib/${file}"
    INTERFACE_INCLUDE_DIRECTORIES "${SD_WEB_DEPS}/include")
endfunction()

find_package(SDL2 CONFIG REQUIRED)
# SDL2_image decodes PNG and JPEG with its own stb code here, but its package file still asks
# for libpng and libjpeg; empty stand-ins satisfy it (nothing of theirs is linked).
foreach(lib PNG::PNG JPEG::JPEG)
  add_library(${lib} INTERFACE IMPORTED)
endforeach()
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(box2d CONFIG REQUIRED)
sd_web_target(SDL2::SDL2 SDL2::SDL2-static)
sd_web_target(SDL2_ttf::SDL2_ttf SDL2_ttf::SDL2_ttf-static)
sd_web_target(SDL2_image::SDL2_image SDL2_image::SDL2_image-static)
sd_web_target(SDL2_mixer::SDL2_mixer SDL2_mixer::SDL2_mixer-static)

sd_web_static(OpenSSL::Crypto libcrypto.a)

# Header-only libraries, copied into the prefix by build_deps.sh.
foreach(lib nlohmann_json::nlohmann_json CLI11::CLI11)
  add_library(${lib} INTERFACE IMPORTED)
  set_target_properties(${lib} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${SD_WEB_DEPS}/include")
endforeach()
add_library(Threads::Threads INTERFACE IMPORTED)  # single-threaded in the browser

# C++ exceptions are on (the data loaders and the HTTP helpers throw); wasm's own exception
# handling, which every current browser has.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# A routine that awaits another hands control over by a tail call (symmetric transfer), which
# wasm has as its tail-call feature (Chromium 112, Firefox 121, Safari 18.2).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
# <experimental/coroutine> is all this Emscripten's clang has (engine/routine/Coroutine.h).
target_compile_options(sd_warnings INTERFACE -Wno-deprecated-experimental-coroutine)
