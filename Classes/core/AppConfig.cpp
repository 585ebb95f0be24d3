/*
 * Keeps the replaceable service settings in function-local statics and joins host and application
 * id into the links the app opens. The getters for hosts and key return references to those
 * statics, so a reference kept by a caller shows the new value after a setter runs. The promotion
 * links are built afresh on each call and follow the host set last.
 */
#include "core/AppConfig.h"

#ifndef GAME_DICTIONARY_API_KEY
#define GAME_DICTIONARY_API_KEY ""
#endif
#ifndef GAME_APPLICATION_ID
#define GAME_APPLICATION_ID "00000000-0000-0000-0000-000000000000"
#endif

namespace appconfig {

const char* const ApplicationId = GAME_APPLICATION_ID;

namespace {
// Constructed on the first call, so use during another file's static initialisation still finds a
// ready string.
std::string& hostInUse() {
    static std::string host = PromotionHost;
    return host;
}
std::string& dictionaryHostInUse() {
    static std::string value = DictionaryHost;
    return value;
}
std::string& apiKey() {
    static std::string value = GAME_DICTIONARY_API_KEY;
    return value;
}
}  // namespace

const std::string& promotionHost() {
    return hostInUse();
}

void setPromotionHost(const std::string& host) {
    hostInUse() = host;
}

const std::string& dictionaryHost() {
    return dictionaryHostInUse();
}
const std::string& dictionaryApiKey() {
    return apiKey();
}

void setDictionaryService(const std::string& newHost, const std::string& newKey) {
    dictionaryHostInUse() = newHost;
    apiKey() = newKey;
}

std::string promotionListUrl() {
    return promotionHost() + "/api/get-sub-app-details/" + ApplicationId + "/?format=json";
}

std::string gameStorePageLink() {
    return std::string("https://play.google.com/store/apps/details?id=") + PackageId;
}

std::string promotionPageLink() {
    return promotionHost() + "/promotion/" + ApplicationId;
}

}  // namespace appconfig
