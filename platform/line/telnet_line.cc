#include "platform/line/telnet_line.h"

#include <libtelnet.h>

#include <set>
#include <string>
#include <utility>

#include "platform/line/telnet_framer.h"

namespace lintel {

namespace {

// What the door does on each side; libtelnet agrees to these and refuses the rest.
constexpr telnet_telopt_t kOptions[] = {
    {TELNET_TELOPT_ECHO, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO},
    {-1, 0, 0},
};

// Whether a WONT (our side) or DONT (the caller's side) for option is a plain refusal.
bool Unsupported(unsigned char refusal, unsigned char option) {
  for (const auto& entry : kOptions) {
    if (entry.telopt != option) continue;
    return refusal == TELNET_WONT ? entry.us != TELNET_WILL : entry.him != TELNET_DO;
  }
  return true;
}

// Raw bytes taken from the inner line per parser pass.
constexpr size_t kPullLimit = 4096;
// Parser passes per look at the line, and per flush: a caller who floods it
// with commands or data never keeps the door from its other work.
constexpr int kPullsPerLook = 16;

}  // namespace

struct TelnetLine::State {
  explicit State(SerialLine& line)
      : inner(line), telnet(telnet_init(kOptions, &State::OnEvent, 0, this)) {}
  ~State() { telnet_free(telnet); }

  SerialLine& inner;
  TelnetFramer framer;  // libtelnet parses only what this lets through
  telnet_t* telnet;
  std::string received;  // the caller's data, decoded
  size_t next = 0;       // first unread byte of received
  bool afterCr = false;  // the last data byte was CR: a following LF or NUL is its pair
  bool offered = false;
  bool receiving = false;   // inside telnet_recv: what libtelnet sends is an answer
  bool sendFailed = false;  // the inner line lost the peer during this Send
  std::set<std::pair<unsigned char, unsigned char>> refused;  // (WONT or DONT, option)

  static void OnEvent(telnet_t*, telnet_event_t* event, void* self);
  void Data(const char* bytes, size_t size);
  void Out(const char* bytes, size_t size);
  void Pull();
};

void TelnetLine::State::OnEvent(telnet_t*, telnet_event_t* event, void* self) {
  auto& state = *static_cast<State*>(self);
  if (event->type == TELNET_EV_DATA) state.Data(event->data.buffer, event->data.size);
  if (event->type == TELNET_EV_SEND) state.Out(event->data.buffer, event->data.size);
  // Commands, negotiations, subnegotiations and protocol warnings are the
  // line's business, never the door's input.
}

void TelnetLine::State::Data(const char* bytes, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    char byte = bytes[i];
    if (afterCr && (byte == '\n' || byte == '\0')) {
      afterCr = false;
      continue;
    }
    afterCr = byte == '\r';
    received += byte;
  }
}

void TelnetLine::State::Out(const char* bytes, size_t size) {
  // libtelnet refuses an unknown option every time it is asked; answering a
  // repeated request only once keeps a confused peer from a negotiation loop.
  if (receiving && size == 3 && static_cast<unsigned char>(bytes[0]) == TELNET_IAC) {
    auto refusal = static_cast<unsigned char>(bytes[1]);
    auto option = static_cast<unsigned char>(bytes[2]);
    bool isRefusal = refusal == TELNET_WONT || refusal == TELNET_DONT;
    if (isRefusal && Unsupported(refusal, option) && !refused.emplace(refusal, option).second) {
      return;
    }
  }
  if (!sendFailed) sendFailed = !inner.Send(std::string_view(bytes, size));
}

void TelnetLine::State::Pull() {
  if (next == received.size()) {
    received.clear();
    next = 0;
  }
  std::string raw;
  while (raw.size() < kPullLimit && inner.HasInput()) {
    int byte = inner.ReadByte();
    if (byte < 0) break;
    raw += static_cast<char>(byte);
  }
  std::string framed = framer.Frame(raw);
  if (framed.empty()) return;
  receiving = true;
  telnet_recv(telnet, framed.data(), framed.size());
  receiving = false;
  // An answer that failed here shows up as the inner line's lost carrier.
  sendFailed = false;
}

TelnetLine::TelnetLine(SerialLine& inner) : state_(std::make_unique<State>(inner)) {}
TelnetLine::~TelnetLine() = default;

void TelnetLine::Open(int16_t port, int16_t irq, int16_t dataBits, int16_t parity,
                      int32_t rate, int16_t flowControl) {
  state_->inner.Open(port, irq, dataBits, parity, rate, flowControl);
  if (state_->offered) return;
  state_->offered = true;
  // IAC WILL ECHO, IAC WILL SGA, IAC WILL BINARY, IAC DO BINARY: the door
  // echoes, sends no go-aheads, and speaks 8-bit code page 437 both ways.
  telnet_negotiate(state_->telnet, TELNET_WILL, TELNET_TELOPT_ECHO);
  telnet_negotiate(state_->telnet, TELNET_WILL, TELNET_TELOPT_SGA);
  telnet_negotiate(state_->telnet, TELNET_WILL, TELNET_TELOPT_BINARY);
  telnet_negotiate(state_->telnet, TELNET_DO, TELNET_TELOPT_BINARY);
  state_->sendFailed = false;
}

void TelnetLine::Close() { state_->inner.Close(); }

bool TelnetLine::Send(std::string_view bytes) {
  if (bytes.empty()) return state_->inner.Send(bytes);
  state_->sendFailed = false;
  telnet_send(state_->telnet, bytes.data(), bytes.size());
  bool sent = !state_->sendFailed;
  state_->sendFailed = false;
  return sent;
}

bool TelnetLine::HasInput() {
  // A read that held only commands leaves nothing for the door; keep going
  // while the inner line still has bytes, for a bounded number of passes:
  // what is left waits, buffered, for the next look.
  for (int pulls = 0; pulls < kPullsPerLook && state_->next == state_->received.size() &&
                      state_->inner.HasInput();
       ++pulls) {
    state_->Pull();
  }
  return state_->next < state_->received.size();
}

bool TelnetLine::HasBufferedInput() const {
  return state_->next < state_->received.size() || state_->inner.HasBufferedInput();
}

int TelnetLine::ReadByte() {
  if (!HasInput()) return -1;
  return static_cast<unsigned char>(state_->received[state_->next++]);
}

void TelnetLine::FlushInput() {
  // Raw bytes go through the parser rather than being dropped, so that a
  // command cut in two by the flush is still read as one.
  for (int pulls = 0; pulls < kPullsPerLook && state_->inner.HasInput(); ++pulls) state_->Pull();
  // A flood that outlasts the passes is dropped as it stands.
  if (state_->inner.HasInput()) state_->inner.FlushInput();
  state_->received.clear();
  state_->next = 0;
}

bool TelnetLine::CarrierPresent() { return state_->inner.CarrierPresent(); }

int TelnetLine::InputFd() const { return state_->inner.InputFd(); }

bool TelnetLine::Reopenable() const { return state_->inner.Reopenable(); }

}  // namespace lintel
