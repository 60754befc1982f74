/*
 * Provides an updater platform that can do nothing: the operations able to report an error return
 * one fixed text, and the other two are empty.
 */
#include "update/system_update_platform.h"

namespace tovima::update {
namespace {

class UnsupportedPlatform final : public UpdatePlatform {
 public:
  base::Result<std::string> fetch(const HttpsUrl&, std::size_t, TransferPace) override {
    return base::fail(unsupported());
  }
  base::Result<std::unique_ptr<DownloadedPackage>> download(const HttpsUrl&, std::size_t, std::string_view,
                                                            TransferPace) override {
    return base::fail(unsupported());
  }
  void remove_leftover_downloads() override {}
  UpdateStatus start_installer(DownloadedPackage&, const std::vector<std::string>&) override { return unsupported(); }
  // Returns to its caller, unlike the Windows implementation, so code after the call does run on
  // this platform.
  void exit_process() override {}

 private:
  static std::string unsupported() { return "updates are installed only on Windows"; }
};

}  // namespace

std::unique_ptr<UpdatePlatform> make_system_update_platform() { return std::make_unique<UnsupportedPlatform>(); }

}  // namespace tovima::update
