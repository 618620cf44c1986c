# Makes the served page: web/index.html with the size and SHA-256 of the data
# file it was built with, which the page checks before the program starts.
# Run with -DPAGE= -DDATA= -DOUT=.
file(READ ${PAGE} page)
file(SIZE ${DATA} bytes)
file(SHA256 ${DATA} sum)
string(REPLACE "@TQ316_DATA_BYTES@" "${bytes}" page "${page}")
string(REPLACE "@TQ316_DATA_SHA256@" "${sum}" page "${page}")
file(WRITE ${OUT} "${page}")
