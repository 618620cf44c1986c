# Makes the page's service worker: web/sw.js with its cache named after the
# contents of the files it keeps, so every new build replaces the old copy.
# Run with -DTEMPLATE= -DOUT= -DFILES="a;b;...".
set(sums "")
foreach(f ${FILES})
  file(SHA256 ${f} sum)
  string(APPEND sums ${sum})
endforeach()
string(SHA256 version "${sums}")
string(SUBSTRING ${version} 0 16 version)
file(READ ${TEMPLATE} text)
string(REPLACE "@CACHE_VERSION@" ${version} text "${text}")
file(WRITE ${OUT} "${text}")
