/*
 * Runs an FTP session over one control connection and a new data connection for each transfer. A
 * command goes out as one line and its reply is read before the next command, so a reply left
 * unread would be taken for the answer to a later command. Listing, download and upload share one
 * transfer routine and differ in the work they do on the data connection. Bytes read beyond a line
 * stay in FPending for the next read, and FExtendedRefused remembers that the server did not
 * accept the extended data commands.
 */
#include "foundation/ftp/tcp_ftp_client.h"

#include <charconv>
#include <utility>

#include "foundation/ftp/ftp_error.h"

namespace foundation {
namespace {

// Bounds what is buffered while no line end arrives: the check comes before a read of up to 1024
// bytes, so at most 9216 are held.
constexpr size_t kMaxLineBytes = 8192;
constexpr size_t kChunkBytes = 64 * 1024;

void CheckArgument(std::string_view argument) {
  // A line break would end the command early, and the server would read the rest as another
  // command.
  if (argument.find_first_of("\r\n") != std::string_view::npos)
    throw EFtpError("An FTP command argument may not hold a line break");
}

[[noreturn]] void Refused(std::string_view command, const TFtpReply& reply) {
  // The exception carries the reply code, so callers can tell a refusal from a lost connection,
  // which has code 0.
  throw EFtpError(
      std::string(command) + " failed: " + std::to_string(reply.Code) + " " + reply.Text(),
      reply.Code);
}

// The digits of an EPSV answer "(|||port|)"; any delimiter character.
int ExtendedPassivePort(const TFtpReply& reply) {
  const std::string text = reply.Text();
  const size_t open = text.find('(');
  // In "(|||6446|)" the delimiter is one place after the bracket and the port starts four places
  // after it. At least one character must follow the three delimiters.
  if (open == std::string::npos || open + 4 >= text.size()) Refused("EPSV", reply);
  const char delimiter = text[open + 1];
  const size_t digits = open + 4;
  const size_t end = text.find(delimiter, digits);
  int port = 0;
  const auto [ptr, error] = std::from_chars(text.data() + digits, text.data() + end, port);
  if (end == std::string::npos || error != std::errc() || ptr != text.data() + end || port < 1 ||
      port > 65535)
    Refused("EPSV", reply);
  return port;
}

// The port of a PASV answer "(h1,h2,h3,h4,p1,p2)".
int PassivePort(const TFtpReply& reply) {
  const std::string text = reply.Text();
  // Without a bracket the search starts at npos and finds nothing, so parsing starts at the end of
  // the text and the answer is refused.
  const size_t open = text.find_first_of("0123456789", text.find('('));
  int numbers[6] = {};
  const char* p = open == std::string::npos ? text.data() + text.size() : text.data() + open;
  const char* end = text.data() + text.size();
  for (int i = 0; i < 6; ++i) {
    const auto [next, error] = std::from_chars(p, end, numbers[i]);
    if (error != std::errc() || numbers[i] < 0 || numbers[i] > 255) Refused("PASV", reply);
    p = next;
    if (i < 5) {
      if (p == end || *p != ',') Refused("PASV", reply);
      ++p;
    }
  }
  // The port comes as two bytes, high one first: "(10,0,0,5,19,137)" gives 19 * 256 + 137 = 5001.
  // The four address numbers are checked but not returned.
  const int port = numbers[4] * 256 + numbers[5];
  if (port == 0) Refused("PASV", reply);
  return port;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a line end still counts.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// The hexadecimal CRC in the last token of the last line (servers answer in one or more lines).
std::optional<uint32_t> CrcOfReply(const TFtpReply& reply) {
  const std::string last = Trimmed(reply.Lines.back());
  // Without a blank, find_last_of gives npos, and adding 1 makes it 0, so the whole line is the
  // token. "250 1A2B" gives 0x1A2B, which is 6699.
  const std::string token = last.substr(last.find_last_of(" \t") + 1);
  uint32_t crc = 0;
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), crc, 16);
  // Eight hexadecimal digits fill 32 bits. A longer token, or one with other characters such as
  // "done.", is no checksum and gives nothing.
  if (token.empty() || token.size() > 8 || error != std::errc() ||
      end != token.data() + token.size())
    return std::nullopt;
  return crc;
}

}  // namespace

TTcpFtpClient::TTcpFtpClient(TFtpSettings settings) : FSettings(std::move(settings)) {}

// May send QUIT and wait for its answer, so destroying a connected client can take as long as the
// time-out allows.
TTcpFtpClient::~TTcpFtpClient() { Disconnect(); }

void TTcpFtpClient::Connect() {
  CheckArgument(FSettings.User);
  CheckArgument(FSettings.Password);
  // Bytes left from an earlier session would otherwise be read as this server's greeting.
  FPending.clear();
  FControl = TFtpSocket::Connect(FSettings.Host, FSettings.Port, FSettings.TimeoutMs);
  try {
    const TFtpReply greeting = ReadReply();
    if (greeting.Code / 100 != 2) Refused("Connect", greeting);
    const TFtpReply user = Send("USER", FSettings.User);
    // The server asks for a password with 331 or 332. A 2xx answer to USER means the login is
    // already done, and PASS is not sent.
    if (user.Code == 331 || user.Code == 332) {
      const TFtpReply pass = Send("PASS", FSettings.Password);
      if (pass.Code / 100 != 2) Refused("PASS", pass);
    } else if (user.Code / 100 != 2) {
      Refused("USER", user);
    }
  } catch (...) {
    // A failed greeting or login leaves no half-open session behind.
    FControl.Close();
    throw;
  }
}

void TTcpFtpClient::Disconnect() {
  if (!FControl.IsOpen()) return;
  try {
    Send("QUIT");
  } catch (const EFtpError&) {
    // The session ends either way.
  }
  FControl.Close();
}

std::vector<std::string> TTcpFtpClient::Features() {
  const TFtpReply reply = Send("FEAT");
  std::vector<std::string> features;
  // A server without FEAT gives an empty list, not an error.
  if (reply.Code / 100 != 2) return features;
  // Written as i + 1 < size so that a one-line reply gives no features.
  for (size_t i = 1; i + 1 < reply.Lines.size(); ++i) features.push_back(Trimmed(reply.Lines[i]));
  return features;
}

void TTcpFtpClient::SetBinary() { Expect("TYPE", "I", "2"); }

void TTcpFtpClient::ChangeDir(std::string_view folder) { Expect("CWD", folder, "2"); }

void TTcpFtpClient::ChangeDirUp() { Expect("CDUP", {}, "2"); }

void TTcpFtpClient::MakeDir(std::string_view folder) { Expect("MKD", folder, "2"); }

std::vector<std::string> TTcpFtpClient::List(bool machine) {
  std::string text;
  // The bytes are gathered first and split afterwards, because a read may end in the middle of a
  // line.
  Transfer(machine ? "MLSD" : "LIST", {}, [&](const TFtpSocket& data) {
    char buffer[kChunkBytes];
    while (const size_t n = data.ReadSome(buffer, sizeof buffer, FSettings.TimeoutMs))
      text.append(buffer, n);
  });
  return SplitLines(text);
}

int64_t TTcpFtpClient::Size(std::string_view file) {
  const TFtpReply reply = Expect("SIZE", file, "2");
  const std::string text = reply.Text();
  int64_t size = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
  // The whole text must be one number that is not negative: "213 1048576" gives 1048576, while
  // "213 12 bytes" is refused although its code is positive.
  if (error != std::errc() || end != text.data() + text.size() || size < 0) Refused("SIZE", reply);
  return size;
}

void TTcpFtpClient::Retrieve(std::string_view file, const TFtpSink& sink) {
  Transfer("RETR", file, [&](const TFtpSocket& data) {
    std::string buffer(kChunkBytes, '\0');
    // The sink gets the chunks in order, at most 64 KiB at a time. The buffer is used again for
    // the next chunk, so a sink that needs the bytes later must copy them.
    while (const size_t n = data.ReadSome(buffer.data(), buffer.size(), FSettings.TimeoutMs))
      sink(buffer.data(), n);
  });
}

void TTcpFtpClient::Append(std::string_view file, const TFtpSource& source) {
  Transfer("APPE", file, [&](const TFtpSocket& data) {
    std::string buffer(kChunkBytes, '\0');
    // A source that returns 0 ends the upload, so it must not return 0 just because no data is
    // ready yet.
    while (const size_t n = source(buffer.data(), buffer.size()))
      data.WriteAll(buffer.data(), n, FSettings.TimeoutMs);
  });
}

std::optional<uint32_t> TTcpFtpClient::Crc(std::string_view file) {
  CheckArgument(file);
  const TFtpReply reply = Send("XCRC", "\"" + std::string(file) + "\"");
  // A refusal, such as 500 for an unknown command, means no checksum. A lost connection still
  // raises.
  if (reply.Code != 250) return std::nullopt;
  return CrcOfReply(reply);
}

// A refusal comes back as a normal reply, so the caller must look at the code.
TFtpReply TTcpFtpClient::Command(std::string_view line) { return Send(line); }

TFtpReply TTcpFtpClient::Send(std::string_view command, std::string_view argument) {
  CheckArgument(command);
  CheckArgument(argument);
  if (!FControl.IsOpen()) throw EFtpError("Not connected");
  std::string line(command);
  if (!argument.empty()) line += " " + std::string(argument);
  // Logged before the write, so a command that fails to go out still appears in the log.
  LogLine(TFtpLineDirection::Sent, command == "PASS" ? std::string("PASS ***") : line);
  line += "\r\n";
  FControl.WriteAll(line.data(), line.size(), FSettings.TimeoutMs);
  return ReadReply();
}

TFtpReply TTcpFtpClient::Expect(std::string_view command, std::string_view argument,
                                std::string_view wanted) {
  TFtpReply reply = Send(command, argument);
  // `wanted` lists the accepted first digits: with "2", code 250 passes as '2', and 550 is refused
  // because '5' is not in it.
  if (wanted.find(static_cast<char>('0' + reply.Code / 100)) == std::string_view::npos)
    Refused(command, reply);
  return reply;
}

TFtpReply TTcpFtpClient::ReadReply() {
  TFtpReplyParser parser;
  for (;;) {
    const std::string line = ReadLine();
    // Logged before parsing, so a line that the parser refuses can still be seen.
    LogLine(TFtpLineDirection::Received, line);
    if (std::optional<TFtpReply> reply = parser.Add(line)) return std::move(*reply);
  }
}

std::string TTcpFtpClient::ReadLine() {
  for (;;) {
    // A line already buffered is returned without touching the socket. One read can bring several
    // lines, and waiting for more could then time out.
    const size_t end = FPending.find('\n');
    if (end != std::string::npos) {
      std::string line = FPending.substr(0, end);
      FPending.erase(0, end + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return line;
    }
    if (FPending.size() > kMaxLineBytes) throw EFtpError("The server's reply line is too long");
    char buffer[1024];
    const size_t n = FControl.ReadSome(buffer, sizeof buffer, FSettings.TimeoutMs);
    if (n == 0) {
      // Closed here so that later commands fail at once with "Not connected".
      FControl.Close();
      throw EFtpError("Connection closed gracefully.");
    }
    FPending.append(buffer, n);
  }
}

void TTcpFtpClient::LogLine(TFtpLineDirection direction, std::string_view line) const {
  if (FSettings.OnLine) FSettings.OnLine(direction, line);
}

TTcpFtpClient::TDataChannel TTcpFtpClient::OpenData() {
  return FSettings.DataMode == TFtpDataMode::Passive ? OpenPassive() : OpenActive();
}

TTcpFtpClient::TDataChannel TTcpFtpClient::OpenPassive() {
  int port = 0;
  // Once the extended commands are known to be refused, EPSV is skipped; the empty reply has code
  // 0 and leads to the PASV branch.
  const TFtpReply extended = FExtendedRefused ? TFtpReply{} : Send("EPSV");
  if (extended.Code == 229) {
    port = ExtendedPassivePort(extended);
  } else {
    // PASV has room for a four-byte address only, so an IPv6 session cannot fall back to it.
    if (FControl.IsIpv6()) Refused("EPSV", extended);
    FExtendedRefused = true;
    port = PassivePort(Expect("PASV", {}, "2"));
  }
  // Both answers are used for the port alone; the host is the one the control connection already
  // reaches. False marks a socket that is connected and needs no accept.
  return {TFtpSocket::Connect(FControl.PeerAddress(), port, FSettings.TimeoutMs), false};
}

TTcpFtpClient::TDataChannel TTcpFtpClient::OpenActive() {
  const std::string address = FControl.LocalAddress();
  // Listening must begin before the address is announced, since the port is known only then and
  // the server must find it open. The control connection's own address is used because the server
  // is already talking to it.
  TFtpSocket listener = TFtpSocket::Listen(address);
  const int port = listener.LocalPort();
  const bool v6 = FControl.IsIpv6();
  const std::string extended =
      "|" + std::string(v6 ? "2" : "1") + "|" + address + "|" + std::to_string(port) + "|";
  if (FExtendedRefused || Send("EPRT", extended).Code / 100 != 2) {
    if (v6) throw EFtpError("The server takes no EPRT for an IPv6 connection");
    FExtendedRefused = true;
    std::string numbers = address;
    for (char& c : numbers)
      if (c == '.') c = ',';
    // PORT takes the same address as "10,0,0,5,195,80", since 195 * 256 + 80 = 50000.
    Expect("PORT", numbers + "," + std::to_string(port / 256) + "," + std::to_string(port % 256),
           "2");
  }
  return {std::move(listener), true};
}

void TTcpFtpClient::Transfer(std::string_view command, std::string_view argument,
                             const std::function<void(const TFtpSocket&)>& work) {
  // Checked before the data connection is set up, so a bad name costs no exchange with the server.
  CheckArgument(argument);
  TDataChannel channel = OpenData();
  const TFtpReply started = Send(command, argument);
  // A 1xx reply says the transfer is starting. Otherwise, as with 550 for a missing file, the data
  // socket is closed when `channel` goes out of scope.
  if (started.Code / 100 != 1) Refused(command, started);
  TFtpSocket data =
      channel.Listening ? channel.Socket.Accept(FSettings.TimeoutMs) : std::move(channel.Socket);
  try {
    work(data);
  } catch (const EFtpTransferAborted&) {
    // The server's end reply would come only once it has read what it holds of the transfer.
    data.Close();
    FControl.Close();
    throw;
  } catch (...) {
    // The server ends the transfer when its data connection goes; its reply is read so that
    // the session stays usable.
    data.Close();
    try {
      ReadReply();
    } catch (const EFtpError&) {
      // If the reply cannot be read, it is unclear which answer would come next, so the session is
      // given up. The error raised below is still the one from the transfer, not this one.
      FControl.Close();
    }
    throw;
  }
  // For an upload the close marks the end of the file. The server waits for it before it sends its
  // final reply, so it must come before the read.
  data.Close();
  const TFtpReply done = ReadReply();
  // Moving the bytes is not yet success: a final 426 or 552 still makes the transfer fail.
  if (done.Code / 100 != 2) Refused(command, done);
}

}  // namespace foundation
