#include <fstream>
#include <sstream>

#include "http/routes/route_helpers.hpp"
#include "http/routes/routes.hpp"

namespace lumora {

// Stored resume files, fetched by address without credentials (the name is the secret: 128
// random bits). Only names this service makes are served; nothing else under the data dir is.
void register_media_routes(httplib::Server& server, AppContext& ctx) {
  server.Get(R"(/media/resumes/([0-9a-f]{32}\.(pdf|png|jpg)))",
             [&ctx](const httplib::Request& req, httplib::Response& res) {
               auto path = ctx.media.resume_path(req.matches[1].str());
               std::ifstream in;
               if (path) in.open(*path, std::ios::binary);
               if (!in) return fail(res, ApiError::not_found("文件不存在"));
               std::ostringstream bytes;
               bytes << in.rdbuf();
               const std::string ext = req.matches[2].str();
               const char* type = ext == "pdf" ? "application/pdf" : ext == "png" ? "image/png" : "image/jpeg";
               res.set_header("X-Content-Type-Options", "nosniff");
               res.set_header("Cache-Control", "private, max-age=3600");
               res.set_content(bytes.str(), type);
             });
}

}  // namespace lumora
