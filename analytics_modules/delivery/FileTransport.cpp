/*
 * Stands in for a network transport by appending request bodies to a local file. Each Post makes
 * the folder, moves a full file aside, then opens, writes, syncs and closes, so no descriptor is
 * held between calls. A failure leaves the status at 0 and explains itself in the error text.
 */
#include <fcntl.h>
#include <unistd.h>

#include <system_error>

#include "analytics_modules/delivery/HttpTransport.h"
#include "engine/core/Log.h"

namespace Quorvel::Modules::Delivery {

namespace {

// One write may take only part of the text, so the loop goes on from the first byte not yet
// written: when 60 of 100 bytes are taken, the next call gets the other 40.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

class FileTransport final : public IHttpTransport {
public:
    FileTransport(std::filesystem::path path, std::uintmax_t maxBytes)
        : path(std::move(path)), maxBytes(maxBytes) {}

    void Abort() override {}

    HttpResponse Post(const HttpRequest& request, std::chrono::milliseconds) override {
        HttpResponse response;
        if (path.empty()) {
            response.error = "no data folder to write to";
            return response;
        }
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        const std::uintmax_t size = std::filesystem::file_size(path, error);
        // The 1 is the newline added below: with maxBytes 100, a 60-byte file and a 40-byte body
        // make 101, so the file moves first. An empty or absent file stays put, so a body larger
        // than the limit is still written whole.
        if (!error && size > 0 && size + request.body.size() + 1 > maxBytes) Rotate();
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        std::string line = request.body;
        line += '\n';
        const bool written = fd >= 0 && WriteAll(fd, line) && ::fsync(fd) == 0;
        if (fd >= 0) ::close(fd);
        if (!written) {
            response.error = "cannot write " + path.string();
            return response;
        }
        response.status = 200;
        return response;
    }

private:
    // A failed rename only warns: Post then goes on appending to the same file, past maxBytes.
    void Rotate() {
        std::filesystem::path older = path;
        older.replace_extension(".1" + path.extension().string());
        std::error_code error;
        std::filesystem::rename(path, older, error);
        if (error) {
            Engine::Log::Warning("cannot move {} aside: {}", path.string(), error.message());
        }
    }

    std::filesystem::path path;
    std::uintmax_t maxBytes;
};

}  // namespace

std::shared_ptr<IHttpTransport> CreateFileTransport(std::filesystem::path path,
                                                    std::uintmax_t maxBytes) {
    return std::make_shared<FileTransport>(std::move(path), maxBytes);
}

}  // namespace Quorvel::Modules::Delivery
