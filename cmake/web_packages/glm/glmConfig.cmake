include("${CMAKE_CURRENT_LIST_DIR}/../host_headers.cmake")
orrery_host_headers(glm::glm glm)
