#include "core/AppConfig.h"

namespace appconfig {

namespace {
std::string& hostInUse() {
    static std::string host = PromotionHost;
    return host;
}
}  // namespace

const std::string& promotionHost() {
    return hostInUse();
}

void setPromotionHost(const std::string& host) {
    hostInUse() = host;
}

std::string promotionListUrl() {
    return promotionHost() + "/api/get-sub-app-details/" + ApplicationId + "/?format=json";
}

std::string promotionPageLink() {
    return promotionHost() + "/promotion/" + ApplicationId;
}

}  // namespace appconfig
