#include "suggest/suggest_controller.h"

#include <algorithm>

#include "suggest/suggest_answer.h"
#include "suggest/suggest_terms.h"

namespace querlo::suggest {

SuggestController::SuggestController(SuggestTimer& timer, SuggestTransport& transport,
                                     ShowFunction show)
    : timer_(timer), transport_(transport), show_(std::move(show)) {}

void SuggestController::SetEnabled(bool enabled) {
  if (!enabled) Clear();
  enabled_ = enabled;
}

void SuggestController::OnTermsChanged(const std::string& address, const std::string& terms) {
  if (!enabled_) return;
  if (address.empty() || terms.find_first_not_of(" \t") == std::string::npos) return Clear();
  const std::string request = FillAddress(address, terms);
  // Typing that comes back to the terms already asked for keeps that request and its timing.
  if (state_ != State::Idle && request == request_) return;
  Stop();
  // The list on show answers these very terms: nothing to ask.
  if (request == shown_for_) return;
  request_ = request;
  state_ = State::Waiting;
  timer_.Start(kDebounceMs);
}

void SuggestController::OnTimer() {
  if (state_ == State::Waiting) {
    in_flight_ = ++last_id_;
    state_ = State::InFlight;
    // The deadline runs before the transport is asked, so even a transport that answered at
    // once could not leave it running.
    timer_.Start(kFetchTimeoutMs);
    transport_.Start(in_flight_, request_);
  } else if (state_ == State::InFlight) {
    // No answer in time: it is given up, and whatever it brings later is never shown.
    Clear();
  } else {
    timer_.Stop();
  }
}

void SuggestController::OnAnswer(RequestId id, const FetchResult& result) {
  if (state_ != State::InFlight || id != in_flight_) return;  // cancelled, late or foreign
  timer_.Stop();
  state_ = State::Idle;
  SuggestResult read = ReadFetched(result);
  if (!read.ok) {
    shown_for_.clear();
    return Show({});
  }
  read.suggestions.resize(std::min(read.suggestions.size(), kMaxShown));
  shown_for_ = request_;
  Show(std::move(read.suggestions));
}

void SuggestController::Clear() {
  Stop();
  shown_for_.clear();
  Show({});
}

void SuggestController::Stop() {
  if (state_ == State::InFlight) transport_.Cancel(in_flight_);
  if (state_ != State::Idle) timer_.Stop();
  state_ = State::Idle;
}

void SuggestController::Show(std::vector<std::string> suggestions) {
  if (suggestions == shown_) return;
  shown_ = std::move(suggestions);
  if (show_) show_(shown_);
}

}  // namespace querlo::suggest
