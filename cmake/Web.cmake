# The page: every layer above the platform built with em++, SQLite compiled from the amalgamation
# ./dev makes out of Debian's source package, and the browser backend (src/web) in place of SDL.
set(QUINTARA_WEB ON)
set(QUINTARA_SQLITE_SOURCE "" CACHE PATH "Folder holding sqlite3.c and sqlite3.h")
if(NOT EXISTS "${QUINTARA_SQLITE_SOURCE}/sqlite3.c")
  message(FATAL_ERROR "QUINTARA_SQLITE_SOURCE must name the folder of sqlite3.c (./dev web makes it)")
endif()

# -O2: at -O3 the .wasm is 1.53 MB, at -Os 0.95 MB but its first frame 13 ms later and every
# repaint slower (docs/performance.md).
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-O2")

# One thread, no extensions: what a page can do. Its own warnings are not ours to fix.
add_library(q_sqlite STATIC ${QUINTARA_SQLITE_SOURCE}/sqlite3.c)
target_include_directories(q_sqlite SYSTEM PUBLIC ${QUINTARA_SQLITE_SOURCE})
# SQLite at -Os: a third of the .wasm smaller (1,527,169 against 1,143,147 bytes), the first
# frame no later (65.7 against 63.9 ms, medians of 9): the page reads its history only once.
target_compile_options(q_sqlite PRIVATE -w -Os)
target_compile_definitions(q_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
                                            SQLITE_DEFAULT_MEMSTATUS=0)
add_library(SQLite::SQLite3 ALIAS q_sqlite)
# The page encodes its PNGs itself (canvas/web/Png.cpp).
add_library(PNG::PNG INTERFACE IMPORTED)

# em++ predefines the macro `unix`, a name our code uses.
add_compile_options(-Uunix)
# The page's C library has no renameat2; history/web supplies it, declared before every source.
add_compile_options(-include ${PROJECT_SOURCE_DIR}/src/history/web/Renameat2.h)

# 128-bit vectors and the bulk memory instructions (Chromium 91, Firefox 89, Safari 16.4 and
# later): the surfaces' copies become memory.copy where this emscripten's memcpy calls out to
# JavaScript for every copy of 512 bytes or more (a row of the client area), loops are
# vectorised where the compiler can, and the frame's rows are compared and converted for the
# canvas 16 bytes at a time (web/WebWindow.cpp) and filled so (web/Wmemset.cpp). Half the time
# from an input to its frame on the canvas (docs/performance.md).
add_compile_options(-msimd128 -mbulk-memory)
add_link_options(-msimd128 -mbulk-memory)
add_subdirectory(src)

# The page's folder: index.html, its script and style beside quintara.js and quintara.wasm.
set(QUINTARA_SITE ${CMAKE_BINARY_DIR}/site)
add_executable(quintara-web src/web_main.cpp)
target_link_libraries(quintara-web PRIVATE q_startup q_web)
set_target_properties(quintara-web PROPERTIES OUTPUT_NAME quintara SUFFIX .js
                                              RUNTIME_OUTPUT_DIRECTORY ${QUINTARA_SITE})
target_link_options(quintara-web PRIVATE
  -sENVIRONMENT=web -sMODULARIZE=1 -sEXPORT_NAME=Quintara -sALLOW_MEMORY_GROWTH=1 -sINVOKE_RUN=0 -sEXIT_RUNTIME=0
  -lidbfs.js -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=['callMain','ccall','FS','IDBFS','addRunDependency','removeRunDependency']"
  "-sEXPORTED_FUNCTIONS=['_main','_quintara_import','_quintara_export','_quintara_restore','_quintara_kept','_quintara_rehearse','_quintara_touch_memory']")
file(GLOB site_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/web/site/*)
foreach(site_file ${site_files})
  get_filename_component(site_name ${site_file} NAME)
  configure_file(${site_file} ${QUINTARA_SITE}/${site_name} COPYONLY)
endforeach()

# The unit tests of the history and of the analyses' figures, built with em++ and run under node
# (./dev test): GoogleTest compiled from Debian's source (googletest), the tests' files in the
# page's own memory file system.
option(QUINTARA_WEB_TESTS "Build the history and analysis unit tests for node" OFF)
if(QUINTARA_WEB_TESTS)
  set(gtest_src /usr/src/googletest/googletest)
  add_library(q_web_gtest STATIC ${gtest_src}/src/gtest-all.cc ${gtest_src}/src/gtest_main.cc)
  target_include_directories(q_web_gtest SYSTEM PUBLIC ${gtest_src}/include PRIVATE ${gtest_src})
  target_compile_options(q_web_gtest PRIVATE -w)
  function(quintara_node_tests name)
    # With the page's own wmemset, as the page has it.
    add_executable(node_test_${name} ${ARGN} ${PROJECT_SOURCE_DIR}/src/web/Wmemset.cpp)
    target_include_directories(node_test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_compile_definitions(node_test_${name} PRIVATE
      QUINTARA_GOLDEN_DIR="${PROJECT_SOURCE_DIR}/tests/golden" QUINTARA_BINARY_DIR="${CMAKE_BINARY_DIR}")
    target_link_libraries(node_test_${name} PRIVATE q_startup q_web_gtest)
    target_link_options(node_test_${name} PRIVATE -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1
                        -sEXIT_RUNTIME=1 -lnodefs.js
                        --pre-js ${PROJECT_SOURCE_DIR}/tests/web/node-fixtures.js)
    # Node 20 needs --no-experimental-fetch to run what this emscripten writes.
    add_test(NAME node.${name}
             COMMAND node --no-experimental-fetch $<TARGET_FILE:node_test_${name}> ${filter})
    set_tests_properties(node.${name} PROPERTIES
                         ENVIRONMENT QUINTARA_TESTS_DIR=${PROJECT_SOURCE_DIR}/tests TIMEOUT 300)
  endfunction()
  enable_testing()
  file(GLOB history_tests ${PROJECT_SOURCE_DIR}/tests/history/*.cpp)
  # Left out: the tests that need a FIFO, a hard link, fork or another program's flock, which the
  # page's file system and a single-threaded page do not have.
  set(filter "--gtest_filter=-HistoryEdgesTest.SpecialFilesAtEitherPathAreRefusedAtOnceAndLeftAlone:HistoryEdgesTest.BackUpRefusesTheHistoryFileUnderAnyName:HotJournalTest.TheCommittedDrawsAreReadWhereNothingCanBeWritten:HistoryStoreTest.ReadOnlyFilesAndFoldersFailTheSaveAndChangeNothing:HistoryStrayFilesTest.ABackupNeverReplacesASpecialFile:HistoryStrayFilesTest.TheNextRunRemovesTemporaryFilesOfCutOffRuns")
  quintara_node_tests(history ${history_tests})
  set(filter "")
  file(GLOB analysis_tests ${PROJECT_SOURCE_DIR}/tests/analyses/*AnalysisTest.cpp)
  quintara_node_tests(analyses ${analysis_tests})
  # The canvas's tests (canvas_font among them) and the help dialogs, whose goldens over the
  # main window no user reaches on the page: the goldens read through node's zlib by
  # tests/web/NodePng.cpp, which stands in for the canvas's PNG functions (so the library's own
  # canvas/web/Png.cpp is not linked). Left out: the tests of libpng's files, and those of the
  # drawing objects, whose misuse is tested in a forked child.
  file(GLOB picture_tests ${PROJECT_SOURCE_DIR}/tests/canvas/*Test.cpp)
  list(REMOVE_ITEM picture_tests ${PROJECT_SOURCE_DIR}/tests/canvas/PngTest.cpp
       ${PROJECT_SOURCE_DIR}/tests/canvas/HelpersTest.cpp)
  quintara_node_tests(pictures ${picture_tests} ${PROJECT_SOURCE_DIR}/tests/app/DialogsTest.cpp
                      ${PROJECT_SOURCE_DIR}/tests/web/NodePng.cpp
                      ${PROJECT_SOURCE_DIR}/tests/web/WmemsetTest.cpp)
endif()
