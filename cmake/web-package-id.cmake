# Names the data file's package in the program's script after the data file's
# contents: emscripten's packager writes a random id there at every link, which
# made every build's script, and so the service worker's cache, new. (The id
# only keys a cache of the package in IndexedDB, which the page does not use.)
# Run with -DSCRIPT= -DDATA=.
file(SHA256 ${DATA} sum)
string(REGEX REPLACE "^(........)(....)(....)(....)(............).*$" "\\1-\\2-\\3-\\4-\\5" id ${sum})
file(READ ${SCRIPT} text)
string(REGEX MATCHALL "\"package_uuid\":\"[-0-9a-f]+\"" found "${text}")
list(LENGTH found count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "${SCRIPT}: expected one package id, found ${count}")
endif()
string(REGEX REPLACE "\"package_uuid\":\"[-0-9a-f]+\"" "\"package_uuid\":\"${id}\"" text "${text}")
file(WRITE ${SCRIPT} "${text}")
