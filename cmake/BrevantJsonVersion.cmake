# Writes <binary dir>/include/brevant/JsonVersion.h: the version of the JSON
# library found and whether this build compiles it with JSON_DIAGNOSTICS.
# Every source of the library includes the check in <brevant/foundation/Json.h>,
# so a wrong answer here fails the library's own build.
function(brevant_write_json_version)
  set(probe "${CMAKE_CURRENT_BINARY_DIR}/json-diagnostics-probe")
  file(WRITE "${probe}/probe.cpp"
    "#include <nlohmann/json.hpp>\n#if !JSON_DIAGNOSTICS\n#error off\n#endif\n")
  # Compiled with this build's flags and the JSON target's definitions; asked
  # again at every configure, since the flags may have changed.
  set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
  unset(BREVANT_JSON_DIAGNOSTICS_PROBE CACHE)
  try_compile(BREVANT_JSON_DIAGNOSTICS_PROBE "${probe}/build" "${probe}/probe.cpp"
    LINK_LIBRARIES nlohmann_json::nlohmann_json
    CXX_STANDARD 17)
  if(BREVANT_JSON_DIAGNOSTICS_PROBE)
    set(BREVANT_JSON_DIAGNOSTICS 1)
  else()
    set(BREVANT_JSON_DIAGNOSTICS 0)
  endif()
  unset(BREVANT_JSON_DIAGNOSTICS_PROBE CACHE)

  set(BREVANT_JSON_VERSION "${nlohmann_json_VERSION}")
  set(BREVANT_JSON_VERSION_MAJOR "${nlohmann_json_VERSION_MAJOR}")
  set(BREVANT_JSON_VERSION_MINOR "${nlohmann_json_VERSION_MINOR}")
  set(BREVANT_JSON_VERSION_PATCH "${nlohmann_json_VERSION_PATCH}")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/JsonVersion.h.in"
    "${PROJECT_BINARY_DIR}/include/brevant/JsonVersion.h" @ONLY)
  message(STATUS "Brevant: nlohmann_json ${BREVANT_JSON_VERSION}, JSON_DIAGNOSTICS=${BREVANT_JSON_DIAGNOSTICS}")
  set(BREVANT_JSON_VERSION "${BREVANT_JSON_VERSION}" PARENT_SCOPE)
  set(BREVANT_JSON_DIAGNOSTICS "${BREVANT_JSON_DIAGNOSTICS}" PARENT_SCOPE)
endfunction()
