# Every source of the library: src/<subsystem>/*.cpp and the statics.
file(GLOB_RECURSE BREVANT_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
