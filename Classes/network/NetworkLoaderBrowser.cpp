#include "network/NetworkLoader.h"

#include "base/Log.h"
#include "http/HttpClient.h"
#include "http/HttpRequest.h"
#include "http/HttpResponse.h"

bool NetworkLoader::startTransfer()
{
    // Takes the client's reply into the shared transfer, as the desktop's
    // worker does; the 0.1 s check hands it on.
    class Reply : public engine::Ref {
    public:
        explicit Reply(std::shared_ptr<Transfer> transfer) : transfer(std::move(transfer)) {}
        void onReply(engine::Ref*, engine::HttpResponse* response)
        {
            transfer->isSucceeded = response->hasSucceeded();
            if (transfer->isSucceeded) transfer->response = response->getResponseText();
            transfer->isFinished.store(true, std::memory_order_release);
        }
        std::shared_ptr<Transfer> transfer;
    };

    auto* reply = new Reply(transfer);
    auto* request = engine::HttpRequest::create();
    request->setUrl(url);
    // The request retains the reply until its callback has run.
    request->setResponseCallback(reply, engine::httpSelector(&Reply::onReply));
    reply->release();
    engine::HttpClient::getInstance()->send(request);
    return true;
}

NetworkLoader* NetworkLoader::loadJSONSynchronous(const std::string& url)
{
    // A page's main thread cannot wait for the network.
    engine::log("NetworkLoader: no synchronous GET of %s in the browser",
                engine::HttpClient::redactUrl(url).c_str());
    return nullptr;
}
