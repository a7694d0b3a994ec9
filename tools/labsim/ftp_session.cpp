/*
 * Speaks the server side of FTP for one control connection. Run reads a line, splits it into verb
 * and argument, and Handle dispatches it, refusing most verbs until a login has set account_.
 * Paths pass through Resolve and OnDisk, which map the client's view onto the account's root. A
 * transfer takes two commands: PASV, EPSV, PORT or EPRT sets up a data path, then LIST, MLSD, RETR
 * or APPE uses it up through OpenData. The configured faults change replies or cut transfers at
 * the point where each one applies.
 */
#include "ftp_session.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace labsim {
namespace fs = std::filesystem;

namespace {

// Bounds the bytes ReadLine buffers while no line end has been found.
constexpr size_t kMaxLine = 4096;
constexpr int kDataTimeoutSeconds = 30;

std::string Upper(std::string text) {
  // toupper is undefined for negative values, so a char above 127 has to go through unsigned char.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// On Linux these limits also cover accept on a listening socket and connect, so a client that
// never opens its data connection holds the session for 30 seconds at most.
void SetTimeout(int fd) {
  timeval limit{kDataTimeoutSeconds, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

// Loops because send may take only part of the data. MSG_NOSIGNAL turns a closed peer into a false
// result instead of a SIGPIPE that would end the process. Size 0 succeeds without a send.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened yields an empty string, not an error.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Hex8(uint32_t value) {
  // Eight digits and the terminating zero: 255 becomes "000000FF".
  char text[9];
  std::snprintf(text, sizeof text, "%08X", value);
  return text;
}

// Splits "a,b,c" or "|1|addr|port|" into its fields.
std::vector<std::string> Fields(const std::string& text, char separator) {
  // getline yields no empty field after a trailing separator: "1|addr|port|" gives three fields,
  // while "/a" gives an empty one and "a".
  std::vector<std::string> fields;
  std::stringstream in(text);
  std::string field;
  while (std::getline(in, field, separator)) fields.push_back(field);
  return fields;
}

bool IsLoopbackV4(const std::string& address) { return address.starts_with("127."); }

}  // namespace

FtpSession::FtpSession(int fd, std::string host, const std::vector<FtpAccount>& accounts,
                       const FtpFaults& faults, FtpFaultCounters& counters,
                       const FtpCommandLog& log)
    : fd_(fd),
      host_(std::move(host)),
      accounts_(accounts),
      faults_(faults),
      counters_(counters),
      log_(log) {}

void FtpSession::Run() {
  Reply(220, "labsim FTP ready");
  std::string line;
  // The session ends after QUIT, or when ReadLine reports a closed, failed or overlong input.
  while (!quit_ && ReadLine(line)) {
    const size_t blank = line.find(' ');
    const std::string verb = Upper(line.substr(0, blank));
    // Only the first blank splits the line, so file names may contain blanks.
    const std::string argument = blank == std::string::npos ? "" : line.substr(blank + 1);
    // Logged before Handle runs, so a USER line still appears under the previous user name.
    if (log_) log_(user_, verb == "PASS" ? "PASS ***" : line);
    Handle(verb, argument);
  }
  // Only the listener is closed here; the control socket belongs to the caller that passed it in.
  if (passive_fd_ >= 0) close(passive_fd_);
}

void FtpSession::Reply(int code, const std::string& text) {
  const std::string line = std::to_string(code) + " " + text + "\r\n";
  WriteAll(fd_, line.data(), line.size());
}

void FtpSession::Lines(int code, const std::vector<std::string>& lines) {
  std::string text;
  // The first line carries "ddd-", the last "ddd "; the lines between go as they are.
  for (size_t i = 0; i < lines.size(); ++i) {
    // The test for last comes first below, so a single line gets the final "ddd " form.
    const bool first = i == 0, last = i + 1 == lines.size();
    text += (last    ? std::to_string(code) + " "
             : first ? std::to_string(code) + "-"
                     : "") +
            lines[i] + "\r\n";
  }
  WriteAll(fd_, text.data(), text.size());
}

bool FtpSession::ReadLine(std::string& line) {
  for (;;) {
    // The buffer is searched before receiving, because one recv may bring several commands.
    // Whatever follows the first line end stays in pending_ for the next call.
    const size_t end = pending_.find("\r\n");
    if (end != std::string::npos) {
      line = pending_.substr(0, end);
      pending_.erase(0, end + 2);
      return true;
    }
    if (pending_.size() > kMaxLine) return false;
    char buffer[1024];
    const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    pending_.append(buffer, static_cast<size_t>(n));
  }
}

// Handle uses this as a branch condition: on false the 530 has already been sent and the branch
// stays empty. Verbs tested after it can rely on account_ being set, which OnDisk dereferences.
bool FtpSession::LoggedIn(const std::string& verb) {
  if (account_ != nullptr) return true;
  Reply(530, "Please login with USER and PASS (" + verb + ")");
  return false;
}

void FtpSession::Handle(const std::string& verb, const std::string& argument) {
  if (verb == "USER") {
    user_ = argument;
    // A new USER ends the current login, so PASS has to follow before files are reachable again.
    account_ = nullptr;
    Reply(331, "Password required for " + argument);
  } else if (verb == "PASS") {
    const auto found = std::find_if(accounts_.begin(), accounts_.end(), [&](const FtpAccount& a) {
      return a.user == user_ && a.password == argument;
    });
    // An unknown user and a wrong password get the same reply.
    if (faults_.refuse_login || found == accounts_.end()) {
      Reply(530, "Login incorrect.");
    } else {
      // Points into accounts_, so that list must not change during the session.
      account_ = &*found;
      cwd_.clear();
      Reply(230, "User " + user_ + " logged in");
    }
  } else if (verb == "QUIT") {
    quit_ = true;
    Reply(221, "Goodbye.");
  } else if (verb == "FEAT") {
    std::vector<std::string> lines = {"Features:", " EPSV", " EPRT", " MDTM", " SIZE"};
    // This only hides MLSD from the feature list; the command itself still works.
    if (!faults_.classic_list_only) lines.push_back(" MLSD");
    if (!faults_.no_xcrc) lines.push_back(" XCRC \"filename\"");
    lines.push_back("End");
    Lines(211, lines);
  } else if (verb == "NOOP") {
    Reply(200, "NOOP command successful");
  } else if (verb == "SYST") {
    Reply(215, "UNIX Type: L8");
  } else if (!LoggedIn(verb)) {
  } else if (verb == "TYPE") {
    const std::string type = Upper(argument);
    if (type != "I" && type != "A" && type != "A N" && type != "L 8") {
      Reply(504, "TYPE not implemented for '" + argument + "' parameter");
    } else {
      // The type decides whether SIZE answers and what the 150 reply says; file bytes are sent
      // unchanged either way.
      binary_ = type == "I" || type == "L 8";
      Reply(200, "Type set to " + std::string(binary_ ? "I" : "A"));
    }
  } else if (verb == "PWD") {
    std::string path;
    // cwd_ holds the folder names below the account's root: {"a", "b"} prints as "/a/b", an empty
    // list as "/".
    for (const std::string& part : cwd_) path += "/" + part;
    Reply(257, "\"" + (path.empty() ? "/" : path) + "\" is the current directory");
  } else if (verb == "CWD") {
    ChangeDir(argument);
  } else if (verb == "CDUP") {
    ChangeDir("..");
  } else if (verb == "MKD") {
    MakeDir(argument);
  } else if (verb == "PASV" || verb == "EPSV") {
    Passive(verb == "EPSV");
  } else if (verb == "PORT" || verb == "EPRT") {
    Active(argument, verb == "EPRT");
  } else if (verb == "LIST" || verb == "MLSD") {
    List(verb == "MLSD");
  } else if (verb == "SIZE") {
    Size(argument);
  } else if (verb == "RETR") {
    Retrieve(argument);
  } else if (verb == "APPE") {
    Append(argument);
  } else if (verb == "XCRC") {
    Crc(argument);
  } else {
    Reply(502, verb + " not understood");
  }
}

// Works on names alone, without touching the disk. With cwd_ {"in"}, "../out/./x" becomes {"out",
// "x"}. A ".." above the root refuses the whole argument, and an empty argument yields cwd_
// itself.
std::optional<std::vector<std::string>> FtpSession::Resolve(const std::string& argument) const {
  std::vector<std::string> parts = argument.starts_with('/') ? std::vector<std::string>{} : cwd_;
  for (const std::string& part : Fields(argument, '/')) {
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (parts.empty()) return std::nullopt;
      parts.pop_back();
    } else {
      parts.push_back(part);
    }
  }
  return parts;
}

fs::path FtpSession::OnDisk(const std::vector<std::string>& parts) const {
  fs::path path = account_->root;
  // Resolve splits at "/", so no part can be an absolute path, which would make this operator
  // discard the root.
  for (const std::string& part : parts) path /= part;
  return path;
}

// Sends the 550 itself when the path is refused or is not a regular file, so callers just return
// on an empty result.
std::optional<fs::path> FtpSession::ExistingFile(const std::string& argument) {
  const auto parts = Resolve(argument);
  std::error_code error;
  if (!parts || !fs::is_regular_file(OnDisk(*parts), error)) {
    Reply(550, argument + ": No such file or directory");
    return std::nullopt;
  }
  return OnDisk(*parts);
}

void FtpSession::ChangeDir(const std::string& argument) {
  const auto parts = Resolve(argument);
  std::error_code error;
  if (faults_.refuse_cwd) {
    Reply(550, argument + ": Permission denied");
    return;
  }
  // The root resolves to an empty list and is a valid target here, unlike in MakeDir and Append.
  if (!parts || !fs::is_directory(OnDisk(*parts), error)) {
    Reply(550, argument + ": No such file or directory");
    return;
  }
  cwd_ = *parts;
  Reply(250, "CWD command successful");
}

void FtpSession::MakeDir(const std::string& argument) {
  const auto parts = Resolve(argument);
  std::error_code error;
  // create_directory makes one level and returns false when the folder exists, so a missing parent
  // and an existing folder both end in the 550.
  if (faults_.refuse_mkd || !account_->writable || !parts || parts->empty() ||
      !fs::create_directory(OnDisk(*parts), error)) {
    Reply(550, argument + ": Permission denied");
    return;
  }
  Reply(257, "\"" + argument + "\" - Directory successfully created");
}

void FtpSession::Passive(bool extended) {
  if (extended && faults_.no_extended) {
    Reply(500, "EPSV not understood");
    return;
  }
  // At most one data path is pending: a new listener replaces an older one and cancels an earlier
  // PORT or EPRT.
  if (passive_fd_ >= 0) close(passive_fd_);
  active_port_ = 0;
  passive_fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  inet_pton(AF_INET, host_.c_str(), &address.sin_addr);
  socklen_t length = sizeof address;
  // The address has port 0, so bind picks a free port and getsockname reads it back for the reply.
  if (bind(passive_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(passive_fd_, 1) != 0 ||
      getsockname(passive_fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    Reply(425, "Cannot open a data port");
    return;
  }
  // Bounds the accept in OpenData.
  SetTimeout(passive_fd_);
  const int port = ntohs(address.sin_port);
  if (extended) {
    Reply(229, "Entering Extended Passive Mode (|||" + std::to_string(port) + "|)");
    return;
  }
  std::string numbers = host_;
  std::replace(numbers.begin(), numbers.end(), '.', ',');
  // The port travels as two bytes: 50000 is sent as 195,80, since 195 * 256 + 80 = 50000.
  Reply(227, "Entering Passive Mode (" + numbers + "," + std::to_string(port / 256) + "," +
                 std::to_string(port % 256) + ").");
}

void FtpSession::Active(const std::string& argument, bool extended) {
  if (extended && faults_.no_extended) {
    Reply(500, "EPRT not understood");
    return;
  }
  std::string host;
  int port = 0;
  try {
    if (extended) {
      const auto fields = Fields(argument.substr(1), argument.empty() ? '|' : argument[0]);
      if (fields.size() != 3 || fields[0] != "1") throw std::runtime_error("family");
      host = fields[1];
      port = std::stoi(fields[2]);
    } else {
      const auto fields = Fields(argument, ',');
      if (fields.size() != 6) throw std::runtime_error("fields");
      host = fields[0] + "." + fields[1] + "." + fields[2] + "." + fields[3];
      // The reverse of the PASV reply: 195,80 gives port 50000. A field that is no number makes
      // stoi throw into the same 501.
      port = std::stoi(fields[4]) * 256 + std::stoi(fields[5]);
    }
  } catch (const std::exception&) {
    Reply(501, "Illegal " + std::string(extended ? "EPRT" : "PORT") + " command");
    return;
  }
  // The stand-in connects back only to this machine.
  if (!IsLoopbackV4(host) || port < 1 || port > 65535) {
    Reply(501, "Illegal " + std::string(extended ? "EPRT" : "PORT") + " command");
    return;
  }
  // The new target replaces a pending listener, which OpenData would otherwise prefer.
  if (passive_fd_ >= 0) close(passive_fd_);
  passive_fd_ = -1;
  active_host_ = host;
  active_port_ = port;
  Reply(200, std::string(extended ? "EPRT" : "PORT") + " command successful");
}

// Returns a connected data socket that the caller must close, or -1. Each setup serves one
// transfer: the listener is closed after one accept, and active_port_ is cleared before
// connecting, so even a failed attempt needs a new PASV or PORT.
int FtpSession::OpenData() {
  if (passive_fd_ >= 0) {
    const int fd = accept4(passive_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    close(passive_fd_);
    passive_fd_ = -1;
    if (fd >= 0) SetTimeout(fd);
    return fd;
  }
  if (active_port_ == 0) return -1;
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(active_port_));
  inet_pton(AF_INET, active_host_.c_str(), &address.sin_addr);
  active_port_ = 0;
  SetTimeout(fd);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Sends at most limit bytes and picks the closing reply. For 10 bytes with limit 5, short_retr
// ends in 426 and truncated_retr in 226. An empty file meets its limit of 0 and gets 226.
void FtpSession::SendData(const std::string& bytes, size_t limit) {
  Reply(150, "Opening " + std::string(binary_ ? "BINARY" : "ASCII") + " mode data connection");
  const int data = OpenData();
  if (data < 0) {
    Reply(425, "Unable to build data connection");
    return;
  }
  const bool sent = WriteAll(data, bytes.data(), std::min(limit, bytes.size()));
  // The end of the connection marks the end of the data for the client, so it is closed before the
  // final reply.
  close(data);
  if (sent && (limit >= bytes.size() || faults_.truncated_retr)) {
    Reply(226, "Transfer complete");
  } else {
    Reply(426, "Transfer aborted. Data connection closed");
  }
}

void FtpSession::List(bool machine) {
  std::error_code error;
  std::string text;
  // Lists cwd_ whatever argument the client sent. A folder that cannot be opened gives an empty
  // listing, not an error reply.
  for (const fs::directory_entry& entry : fs::directory_iterator(OnDisk(cwd_), error))
    text += ListLine(entry, machine) + "\r\n";
  SendData(text, text.size());
}

std::string FtpSession::ListLine(const fs::directory_entry& entry, bool machine) const {
  std::error_code error;
  const bool dir = entry.is_directory(error);
  const std::string size = std::to_string(dir ? 0 : entry.file_size(error));
  const std::string name = entry.path().filename().string();
  if (machine)
    return std::string(dir ? "type=dir;" : "type=file;size=" + size + ";") +
           "modify=20240101000000; " + name;
  if (faults_.list_style == FtpFaults::ListStyle::Dos)
    return "01-01-24  12:00AM       " + std::string(dir ? "<DIR>         " : size) + " " + name;
  // Only folders are shown as links; files fall through to the Unix form.
  if (dir && faults_.list_style == FtpFaults::ListStyle::Link)
    return "lrwxrwxrwx   1 lab      lab      9 Jan  1 00:00 " + name + " -> ../store/" + name;
  return std::string(dir ? "drwxr-xr-x" : "-rw-r--r--") + "   1 lab      lab      " + size +
         " Jan  1 00:00 " + name;
}

void FtpSession::Size(const std::string& argument) {
  if (!binary_) {
    Reply(550, "SIZE not allowed in ASCII mode");
    return;
  }
  if (const auto path = ExistingFile(argument)) {
    std::error_code error;
    Reply(213, std::to_string(fs::file_size(*path, error)));
  }
}

void FtpSession::Retrieve(const std::string& argument) {
  if (const auto path = ExistingFile(argument)) {
    const std::string bytes = ReadFile(*path);
    const bool half = faults_.short_retr || faults_.truncated_retr;
    // Integer division rounds down: 7 bytes send 3, and a single byte sends none.
    SendData(bytes, half ? bytes.size() / 2 : bytes.size());
  }
}

// Appends the received data to the file, creating it if needed. The drop counter is shared by all
// sessions; fetch_sub returns the value before the decrement, so a count of 2 cuts two transfers
// (2, then 1) and the third sees 0 and runs without a limit.
void FtpSession::Append(const std::string& argument) {
  const auto parts = Resolve(argument);
  if (!account_->writable || !parts || parts->empty()) {
    Reply(550, argument + ": Permission denied");
    return;
  }
  Reply(150, "Opening BINARY mode data connection for " + argument);
  const int data = OpenData();
  if (data < 0) {
    Reply(425, "Unable to build data connection");
    return;
  }
  // A dropped transfer keeps what came before the drop, as a server whose line broke would.
  const size_t limit = counters_.appe_drops.fetch_sub(1) > 0 ? faults_.drop_appe_after : SIZE_MAX;
  std::ofstream out(OnDisk(*parts), std::ios::binary | std::ios::app);
  char buffer[65536];
  size_t received = 0;
  ssize_t n = 0;
  while (received < limit) {
    if (faults_.slow_appe_ms > 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(faults_.slow_appe_ms));
    // Asking for no more than the remainder stops exactly at the limit: with 100000 and a full
    // first read of 65536, the next asks for 34464.
    n = recv(data, buffer, std::min(sizeof buffer, limit - received), 0);
    if (n <= 0) break;
    out.write(buffer, n);
    received += static_cast<size_t>(n);
  }
  close(data);
  // Closed before the check below, so that a failed flush shows in the stream state.
  out.close();
  // An orderly end leaves n at 0; a timeout or error makes it negative. The false-failure counter
  // is tested last, so it is spent only on a transfer that would have succeeded.
  if (n < 0 || !out || received >= limit || counters_.appe_false_failures.fetch_sub(1) > 0) {
    Reply(426, "Transfer aborted");
  } else {
    Reply(226, "Transfer complete");
  }
}

void FtpSession::Crc(const std::string& argument) {
  std::string name = argument;
  // Strips the quotes of the XCRC "filename" form; an unquoted name passes unchanged.
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
    name = name.substr(1, name.size() - 2);
  const auto path = ExistingFile(name);
  if (!path) return;
  const std::string bytes = ReadFile(*path);
  uint32_t crc = static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
  // An empty file has CRC 0, so this fault answers "00000001" for it.
  if (faults_.bad_xcrc) crc += 1;
  if (faults_.multiline_xcrc) {
    // The digest goes on the last line, after "250 "; the text before it carries "250-".
    Lines(250, {"Computing CRC32 digest", Hex8(crc)});
  } else {
    Reply(250, Hex8(crc));
  }
}

}  // namespace labsim
