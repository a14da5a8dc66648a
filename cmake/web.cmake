# The browser build (emcmake, with the libraries scripts/web builds from
# Debian's sources in CMAKE_PREFIX_PATH). Every object is compiled for
# shared memory, so the engine's threads run on Web Workers; the page must
# be cross-origin isolated (scripts/web --serve sends the headers).
add_compile_options(-pthread)
# WebAssembly SIMD128: the pixel rows' vector twins, and the compiler's own
# vectorising everywhere else; browsers have run it since Chromium 91,
# Firefox 89 and Safari 16.4. OFF builds the portable rows alone (to measure them).
option(MARROWFEN_WEB_SIMD "Build for WebAssembly SIMD128" ON)
if(MARROWFEN_WEB_SIMD)
  add_compile_options(-msimd128)
endif()
# Static libraries: pkg-config names what each one needs in turn.
set(PKG_CONFIG_ARGN --static)
# Emscripten's C++ library predates <coroutine>: web/compat supplies it.
include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/web/compat)
# Its clang (14) finds the coroutine traits in std::experimental and says so.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# Routines hand over to the routine they await (symmetric transfer): tail calls.
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
add_link_options(-pthread)
set(MARROWFEN_WEB_SITE ${CMAKE_BINARY_DIR}/site CACHE PATH "Folder the page and the program are written to")

set(MARROWFEN_WEB_FONT /usr/share/fonts/truetype/andika/Andika-Regular.ttf)

# marrowfen_web_link(<target>): what every program for the browser links:
# threads on a pool of Web Workers, a growing memory, the content and the
# font packed where the engine looks for them.
function(marrowfen_web_link target)
  target_link_options(${target} PRIVATE
    # Every thread's worker starts with the program: a worker made later
    # would start only once the page's thread is free, after the frame that
    # waits for it (a scripted run waits for the gallery's save thread: it
    # would never start). The tile workers follow the cores (one fewer), with
    # room for the loaders (2), the save threads (3) and a few more. A page
    # that is not cross-origin isolated can give them no shared memory: none
    # start there, and the program starts no threads.
    "SHELL:-s PTHREAD_POOL_SIZE=(self.crossOriginIsolated?navigator.hardwareConcurrency+8:0)"
    "SHELL:-s ALLOW_MEMORY_GROWTH=1" "SHELL:-s INITIAL_MEMORY=256MB" "SHELL:-s MAXIMUM_MEMORY=2GB"
    "SHELL:-s TOTAL_STACK=4MB" "SHELL:-s DEFAULT_PTHREAD_STACK_SIZE=2MB"
    "SHELL:-s ENVIRONMENT=web,worker" "SHELL:-s FORCE_FILESYSTEM=1"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content"
    # What only feeds the catalog tool or the desktop's icon themes.
    "SHELL:--exclude-file *.manifest" "SHELL:--exclude-file *.svg"
    # The font (Debian's fonts-sil-andika) where the engine looks for it.
    "SHELL:--preload-file ${MARROWFEN_WEB_FONT}@${MARROWFEN_WEB_FONT}")
  # The content is packed when the program links: a new catalog (which every
  # content change rewrites) links it again.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/content/catalog.json)
endfunction()

# marrowfen_web_program(<target>): links the program for the page in web/.
function(marrowfen_web_program target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${MARROWFEN_WEB_SITE})
  marrowfen_web_link(${target})
  target_link_options(${target} PRIVATE -lidbfs.js
    "SHELL:--js-library ${PROJECT_SOURCE_DIR}/web/marrowfen_library.js"
    "SHELL:-s EXPORTED_RUNTIME_METHODS=['FS','IDBFS','ENV','addRunDependency','removeRunDependency']")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/marrowfen_library.js)
  foreach(file index.html marrowfen_page.js service_worker.js manifest.webmanifest)
    configure_file(${PROJECT_SOURCE_DIR}/web/${file} ${MARROWFEN_WEB_SITE}/${file} COPYONLY)
  endforeach()
  foreach(size 128 256 512)
    configure_file(${PROJECT_SOURCE_DIR}/content/icons/marrowfen-${size}.png
                   ${MARROWFEN_WEB_SITE}/icons/marrowfen-${size}.png COPYONLY)
  endforeach()
  # Compressed copies of what the first visit downloads, for web/serve.py.
  set(out ${MARROWFEN_WEB_SITE}/${target})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND sh ${PROJECT_SOURCE_DIR}/web/precompress.sh ${out}.wasm ${out}.data ${out}.js ${out}.worker.js VERBATIM)
endfunction()

# marrowfen_web_bench(<target>): links a benchmark program for web/bench.html,
# into the folder beside the game's (<site>-bench). Its main runs on a worker
# of its own, so it may loop for minutes while the page's thread stays free
# for the file system and the other workers; the page hears its exit code.
function(marrowfen_web_bench target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${MARROWFEN_WEB_SITE}-bench)
  marrowfen_web_link(${target})
  target_link_options(${target} PRIVATE "SHELL:-s PROXY_TO_PTHREAD=1" "SHELL:-s EXIT_RUNTIME=1"
    "SHELL:-s EXPORTED_RUNTIME_METHODS=['ENV']")
  configure_file(${PROJECT_SOURCE_DIR}/web/bench.html ${MARROWFEN_WEB_SITE}-bench/index.html COPYONLY)
endfunction()

# marrowfen_web_catalogues(<target>): packs the message catalogues (po/) at
# /locale, beside /content, where the program looks for them; a changed
# catalogue links the program again.
function(marrowfen_web_catalogues target)
  target_link_options(${target} PRIVATE "SHELL:--preload-file ${MARROWFEN_LOCALE_DIR}@/locale")
  add_dependencies(${target} marrowfen_catalogues)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${MARROWFEN_MO_FILES})
endfunction()
