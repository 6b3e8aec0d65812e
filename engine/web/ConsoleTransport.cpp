// Where the analytics clients deliver in a browser when no endpoint is set: the data folder's
// .jsonl files, as on the desktop, and each line in the console too, where a player or a
// tester can read it. A key never shows beyond its last four characters.

#include "analytics_modules/delivery/ConsoleLine.h"
#include "analytics_modules/delivery/HttpTransport.h"
#include "engine/core/Log.h"

namespace Quorvel::Modules::Delivery {

namespace {

class ConsoleTransport final : public IHttpTransport {
public:
    ConsoleTransport(std::filesystem::path path, std::uintmax_t maxBytes)
        : name(path.filename().string()), file(CreateFileTransport(std::move(path), maxBytes)) {}

    void Abort() override { file->Abort(); }

    HttpResponse Post(const HttpRequest& request, std::chrono::milliseconds timeout) override {
        HttpResponse response = file->Post(request, timeout);
        // Shown once it is kept, so a line retried after a failed write shows once.
        if (response.status / 100 == 2) {
            Engine::Log::Info("{}: {}", name, ShowableBody(request.body));
        }
        return response;
    }

private:
    std::string name;
    std::shared_ptr<IHttpTransport> file;
};

}  // namespace

std::shared_ptr<IHttpTransport> CreateLocalTransport(std::filesystem::path path,
                                                     std::uintmax_t maxBytes) {
    return std::make_shared<ConsoleTransport>(std::move(path), maxBytes);
}

}  // namespace Quorvel::Modules::Delivery
