// CrossOrigin: how dwell-backend lets a game page served from another origin
// call its API. The API takes no cookies and no credentials (a request
// carries its own key), so any origin may read its replies, as a public API
// allows.
#pragma once

#include "HttpAnswer.h"
#include "HttpRequest.h"

namespace backend {

// Adds the headers that let a page of any origin read `answer`.
void allowCrossOrigin(HttpAnswer& answer);
// The reply to a browser's OPTIONS preflight: GET and HEAD, with the
// request headers it asked for.
HttpAnswer answerPreflight(const HttpRequest& request);

}  // namespace backend
