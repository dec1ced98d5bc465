# The local payment service: a library the tests start in-process, and its executable.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
add_library(holdline_paysvc STATIC tools/paysvc/PaymentService.cpp tools/paysvc/Pages.cpp tools/paysvc/Requests.cpp
  tools/paysvc/Signature.cpp)
target_include_directories(holdline_paysvc PUBLIC tools)
target_link_libraries(holdline_paysvc PUBLIC holdline_game PkgConfig::HTTPLIB)

add_executable(holdline-paysvc tools/paysvc/main.cpp)
target_link_libraries(holdline-paysvc PRIVATE holdline_paysvc)
