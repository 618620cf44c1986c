# Makes the single-file page: the page with its <script src="SCRIPT_NAME"> tag
# replaced by the script itself. Run with -DPAGE= -DSCRIPT= -DSCRIPT_NAME= -DOUT=.
file(READ ${PAGE} page)
file(READ ${SCRIPT} script)
set(tag "<script src=\"${SCRIPT_NAME}\"></script>")
string(FIND "${page}" "${tag}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${PAGE} has no ${tag}")
endif()
# Inside a <script> element the text must not close it early.
string(FIND "${script}" "</script" closes)
if(NOT closes EQUAL -1)
  message(FATAL_ERROR "${SCRIPT} holds \"</script\" and cannot be put in the page")
endif()
string(REPLACE "${tag}" "<script>\n${script}\n</script>" page "${page}")
file(WRITE ${OUT} "${page}")
