#pragma once
// The page's files (HTML, CSS, JavaScript), compiled into the program from
// host/web/static so that the server needs nothing beside itself.
#include <span>
#include <string_view>

namespace host::web {

struct WebAsset {
  std::string_view path;  // "/index.html"
  std::string_view content_type;
  std::string_view body;
};

std::span<const WebAsset> WebAssets();

}  // namespace host::web
