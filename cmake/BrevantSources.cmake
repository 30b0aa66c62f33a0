# Every source of the library: src/<subsystem>/*.cpp and the statics.
file(GLOB_RECURSE BREVANT_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
# The store files' system calls and the opening of the account file stand
# apart: the shared library links them as they are, a test program the ones of
# tests/seams/.
set(BREVANT_STORE_FILE_CALLS ${CMAKE_CURRENT_SOURCE_DIR}/src/cloud/StoreFileCalls.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/src/cloud/AccountFileCalls.cpp)
list(REMOVE_ITEM BREVANT_SOURCES ${BREVANT_STORE_FILE_CALLS})
# Test-only code that stands in for parts of the library in test programs.
file(GLOB_RECURSE BREVANT_TEST_SEAM_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/tests/seams/*.cpp)
