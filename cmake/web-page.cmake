# Makes the served page from web/index.html: each <script src="page/NAME.js">
# tag becomes the script itself, so that the page is one file to fetch while
# its scripts stay files of their own. Run with -DPAGE= -DOUT=.
file(READ ${PAGE} page)
get_filename_component(dir ${PAGE} DIRECTORY)
string(REGEX MATCHALL "<script src=\"page/[a-z_-]+\\.js\"></script>" tags "${page}")
if(NOT tags)
  message(FATAL_ERROR "${PAGE} names none of its scripts")
endif()
foreach(tag ${tags})
  string(REGEX REPLACE "^<script src=\"(page/[a-z_-]+\\.js)\"></script>$" "\\1" name "${tag}")
  file(READ ${dir}/${name} script)
  # Inside a <script> element the text must not close it early.
  string(FIND "${script}" "</script" closes)
  if(NOT closes EQUAL -1)
    message(FATAL_ERROR "${dir}/${name} holds \"</script\" and cannot be put in the page")
  endif()
  string(REPLACE "${tag}" "<script>\n${script}</script>" page "${page}")
endforeach()
file(WRITE ${OUT} "${page}")
