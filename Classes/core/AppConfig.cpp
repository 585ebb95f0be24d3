#include "core/AppConfig.h"

namespace appconfig {

std::string promotionListUrl() {
    return std::string(PromotionHost) + "/api/get-sub-app-details/" + ApplicationId + "/?format=json";
}

std::string promotionPageLink() {
    return std::string(PromotionHost) + "/promotion/" + ApplicationId;
}

}  // namespace appconfig
