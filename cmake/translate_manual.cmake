# cmake -P: the manual page in one language: the English page with its NAME
# line's summary translated from the build's catalogue, gzipped without time
# stamps. -DPAGE=<English page> -DLOCALE_DIR=<catalogues> -DCODE=<language> -DOUT=<page.gz>
file(READ ${PAGE} page)
string(REGEX MATCH "\\.SH NAME\nmarrowfen \\\\- ([^\n]*)" found "${page}")
set(summary "${CMAKE_MATCH_1}")
execute_process(COMMAND env TEXTDOMAINDIR=${LOCALE_DIR} LANGUAGE=${CODE} LC_ALL=C.UTF-8
                        gettext --domain=marrowfen --context=manual\ page "${summary}"
                OUTPUT_VARIABLE translated RESULT_VARIABLE failed)
if(failed OR translated STREQUAL "")
  message(FATAL_ERROR "no ${CODE} words for the manual page's NAME line '${summary}'")
endif()
string(REPLACE "marrowfen \\- ${summary}" "marrowfen \\- ${translated}" page "${page}")
get_filename_component(out_dir ${OUT} DIRECTORY)
file(WRITE ${out_dir}/marrowfen.6 "${page}")
execute_process(COMMAND sh -c "gzip -9nc marrowfen.6 > marrowfen.6.gz" WORKING_DIRECTORY ${out_dir}
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot compress ${out_dir}/marrowfen.6")
endif()
