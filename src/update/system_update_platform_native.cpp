#include "update/system_update_platform.h"

namespace tovima::update {
namespace {

class UnsupportedPlatform final : public UpdatePlatform {
 public:
  UpdateResult<std::string> fetch(const HttpsUrl&, std::size_t, TransferPace) override { return unsupported(); }
  UpdateResult<std::unique_ptr<DownloadedPackage>> download(const HttpsUrl&, std::size_t, std::string_view,
                                                            TransferPace) override {
    return unsupported();
  }
  void remove_leftover_downloads() override {}
  UpdateStatus start_installer(DownloadedPackage&, const std::vector<std::string>&) override { return unsupported(); }
  void exit_process() override {}

 private:
  static UpdateError unsupported() { return update_error("updates are installed only on Windows"); }
};

}  // namespace

std::unique_ptr<UpdatePlatform> make_system_update_platform() { return std::make_unique<UnsupportedPlatform>(); }

}  // namespace tovima::update
