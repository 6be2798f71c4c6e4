/*
 * Keeps the single receiver and passes each host press to the delegate that is set. A press does
 * not clear the delegate; it stays until a setter replaces it or its own destructor removes it.
 */
#include "network/NativeBridgeReceiver.h"

#include "base/Dictionary.h"
#include "base/String.h"

namespace {

NativeBridgeReceiver* instance = nullptr;

}  // namespace

AlertViewDelegate::~AlertViewDelegate()
{
    // Peeking avoids creating a receiver just because a delegate dies. The comparison leaves the
    // pointer alone when another screen has taken over since.
    NativeBridgeReceiver* receiver = NativeBridgeReceiver::peekInstance();
    if (receiver && receiver->getAlertDelegate() == this) receiver->setAlertDelegate(nullptr);
}

WebViewDelegate::~WebViewDelegate()
{
    NativeBridgeReceiver* receiver = NativeBridgeReceiver::peekInstance();
    if (receiver && receiver->getWebViewDelegate() == this) receiver->setWebViewDelegate(nullptr);
}

NativeBridgeReceiver* NativeBridgeReceiver::getInstance()
{
    if (!instance) instance = new NativeBridgeReceiver();
    return instance;
}

NativeBridgeReceiver* NativeBridgeReceiver::peekInstance()
{
    return instance;
}

void NativeBridgeReceiver::onButtonClick(engine::Ref* parameters)
{
    auto* dictionary = dynamic_cast<engine::Dictionary*>(parameters);
    // Null, or anything that is not a dictionary, counts as a press of button 0 with empty input.
    const int index = dictionary ? dictionary->valueForKey("btnIdx")->intValue() : 0;
    const std::string input = dictionary ? dictionary->valueForKey("inputText")->getText() : "";
    // Taken before either call: a handler that opens the next dialog must not
    // receive this press a second time.
    AlertViewDelegate* alert = alertDelegate;
    WebViewDelegate* webView = webViewDelegate;
    if (alert) alert->alertViewClickedButtonAtIndex(index, input);
    if (webView) webView->webViewClickedButtonAtIndex(index);
}
