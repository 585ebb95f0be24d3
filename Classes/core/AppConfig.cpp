#include "core/AppConfig.h"

#ifndef GAME_DICTIONARY_API_KEY
#define GAME_DICTIONARY_API_KEY ""
#endif

namespace appconfig {

namespace {
std::string& host() {
    static std::string value = DictionaryHost;
    return value;
}
std::string& apiKey() {
    static std::string value = GAME_DICTIONARY_API_KEY;
    return value;
}
}  // namespace

const std::string& dictionaryHost() {
    return host();
}
const std::string& dictionaryApiKey() {
    return apiKey();
}

void setDictionaryService(const std::string& newHost, const std::string& newKey) {
    host() = newHost;
    apiKey() = newKey;
}

std::string promotionListUrl() {
    return std::string(PromotionHost) + "/api/get-sub-app-details/" + ApplicationId + "/?format=json";
}

std::string promotionPageLink() {
    return std::string(PromotionHost) + "/promotion/" + ApplicationId;
}

}  // namespace appconfig
