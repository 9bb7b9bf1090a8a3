# Writes the site's service worker from its template: the version is a hash of every file
# it keeps, so that each build that changes the site gives a new one.
#   cmake -DSITE=dir -DTEMPLATE=file -P write_service_worker.cmake
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files service_worker.js)
list(SORT files)
set(hashes "")
set(names "")
foreach(name ${files})
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND hashes "${name} ${hash}\n")
  list(APPEND names "\"${name}\"")
endforeach()
string(SHA256 KR_SITE_VERSION "${hashes}")
string(SUBSTRING ${KR_SITE_VERSION} 0 16 KR_SITE_VERSION)
list(JOIN names ", " KR_SITE_FILES)
configure_file(${TEMPLATE} ${SITE}/service_worker.js @ONLY)
