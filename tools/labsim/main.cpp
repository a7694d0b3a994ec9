// labsim: a local stand-in of the photo lab's web services, for tests and the sample installation.
#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "lab_server.h"
#include "whole_number.h"

namespace {

// The defaults named in this text are not set here. An option left out keeps the value
// ServerSettings starts with, so a changed default must be changed in both places.
constexpr std::string_view kUsage =
    "usage: labsim --data DIR --secrets FILE [options]\n"
    "  --data DIR          the lab's records (distributors.xml, catalog.xml, ..., pictures/)\n"
    "  --secrets FILE      installation secrets holding [SOAP] RequestSeed\n"
    "  --journal FILE      write one JSON line per request\n"
    "  --host ADDR         loopback address to listen on (default 127.0.0.1)\n"
    "  --port N            port (default 8089; 0 picks a free one)\n"
    "  --root-status N     answer of GET /: 200, 403 or 404 (default 200)\n"
    "  --fault MODE[:OP]   fault for every request (of operation OP); repeatable.\n"
    "                      MODE: http500 reset hang malformed oversized slow\n"
    "  --slow-ms N         delay of a slow answer (default 3000)\n"
    "  --hang-ms N         how long a hanging answer holds the connection (default 60000)\n"
    "  --oversize-bytes N  size of an oversized answer (default 67108864)\n"
    "  --tls-cert FILE     serve HTTPS with this PEM certificate (with --tls-key)\n"
    "  --tls-key FILE      the certificate's PEM private key\n"
    "  --ftp-port N        serve FTP on this port too (0 picks a free one)\n"
    "  --ftp-root DIR      the FTP side's folders albums/ (read-only) and inbox/ (writable)\n"
    "                      (default DATA/ftp); accounts from ftp.xml\n"
    "  --ftp-fault NAME    no-xcrc bad-xcrc multiline-xcrc no-extended short-retr\n"
    "                      truncated-retr refuse-login refuse-mkd refuse-cwd list-unix\n"
    "                      list-dos list-link drop-appe:BYTES[:COUNT] appe-426:COUNT\n"
    "                      slow-appe:MS; repeatable\n"
    "Pages: /webservices/folianto.asmx/GetLinksId?idProfesional=ID, /GetImageTapa.ashx?id=N\n"
    "  (pictures/tapa_N.png), /pay/descargas/NAME (descargas/), /httpuploads/entrada.aspx\n"
    "  (a form that stores the posted package in the FTP root's inbox/).\n"
    "Environment: LABSIM_FAULT=MODE[:OP][,MODE[:OP]...] adds faults as --fault does.\n"
    "Control (loopback): POST /labsim/fault?mode=M[&operation=OP][&count=N], DELETE "
    "/labsim/fault,\n"
    "  POST /labsim/root?status=N, GET /labsim/ping.\n"
    "The first line on stdout is \"listening HOST:PORT\"; with the FTP side a second\n"
    "line \"ftp HOST:PORT\" follows.\n";

// 24 hours are 86,400,000 ms; the ll suffix keeps the product in long long arithmetic.
constexpr long long kMaxMs = 24ll * 3600 * 1000;
// The shift needs a 64-bit operand, because shifting a 32-bit 1 by 40 places is undefined.
constexpr long long kMaxOversizeBytes = 1ll << 40;

// The cast keeps the value only while max fits an int; the callers pass 65535 and 999.
int ParseInt(std::string_view option, const std::string& value, long long max) {
  return static_cast<int>(labsim::ParseWholeNumber(option, value, 0, max));
}

std::chrono::milliseconds ParseMs(std::string_view option, const std::string& value) {
  return std::chrono::milliseconds(labsim::ParseWholeNumber(option, value, 0, kMaxMs));
}

// Appends the faults of a comma-separated list to those already collected. Empty pieces are
// skipped, so "hang,,slow" adds two faults.
void AddFaults(labsim::ServerSettings& settings, std::string_view list) {
  while (!list.empty()) {
    const auto comma = list.find(',');
    // Without a comma, find gives npos and substr takes the whole rest of the list.
    const std::string_view spec = list.substr(0, comma);
    if (!spec.empty()) settings.faults.push_back(labsim::FaultPlan::Parse(spec));
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
  }
}

// Reads the arguments as pairs of option and value. A repeated option overwrites its earlier
// value, but --fault appends to the list.
labsim::ServerSettings ParseArguments(int argc, char** argv) {
  labsim::ServerSettings settings;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    // Tested before the value is fetched, because help has none; it exits with status 0 even when
    // the required options are absent.
    if (option == "--help" || option == "-h") {
      std::cout << kUsage;
      std::exit(0);
    }
    if (i + 1 >= argc) throw std::runtime_error("Missing value for " + std::string(option));
    // The next argument is the value whatever it looks like, even if it starts with dashes.
    const std::string value = argv[++i];
    if (option == "--data") {
      settings.data = value;
    } else if (option == "--secrets") {
      settings.secrets = value;
    } else if (option == "--journal") {
      settings.journal = value;
    } else if (option == "--host") {
      settings.host = value;
    } else if (option == "--port") {
      settings.port = ParseInt(option, value, 65535);
    } else if (option == "--root-status") {
      settings.root_status = ParseInt(option, value, 999);
      if (settings.root_status != 200 && settings.root_status != 403 &&
          settings.root_status != 404) {
        throw std::runtime_error("--root-status must be 200, 403 or 404");
      }
    } else if (option == "--tls-cert") {
      settings.tls_cert = value;
    } else if (option == "--tls-key") {
      settings.tls_key = value;
    } else if (option == "--ftp-port") {
      settings.ftp_port = ParseInt(option, value, 65535);
    } else if (option == "--ftp-root") {
      settings.ftp_root = value;
    } else if (option == "--ftp-fault") {
      labsim::FtpServer::SetFault(settings.ftp_faults, value);
    } else if (option == "--fault") {
      AddFaults(settings, value);
    } else if (option == "--slow-ms") {
      settings.slow_delay = ParseMs(option, value);
    } else if (option == "--hang-ms") {
      settings.hang_limit = ParseMs(option, value);
    } else if (option == "--oversize-bytes") {
      settings.oversize_bytes =
          static_cast<size_t>(labsim::ParseWholeNumber(option, value, 0, kMaxOversizeBytes));
    } else {
      throw std::runtime_error("Unknown option " + std::string(option));
    }
  }
  // Checked after the loop, so the options may come in any order; an empty value counts as
  // missing.
  if (settings.data.empty() || settings.secrets.empty()) {
    throw std::runtime_error("--data and --secrets are required");
  }
  if (const char* env = std::getenv("LABSIM_FAULT")) AddFaults(settings, env);
  return settings;
}

}  // namespace

// Builds the server, prints its addresses and then serves on this thread until Run returns. The
// exit status is 0 after that and 1 after an exception, such as one for an unknown option.
int main(int argc, char** argv) {
  // Termination signals are taken by one thread, which stops the server; every other thread,
  // the HTTP workers included, inherits the blocked mask.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  // Must come before the server is built and the stopper starts, because a thread copies its
  // creator's mask when it is created. A thread without the block could take SIGTERM and end the
  // process by the default action.
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  // A write to a connection the client has closed then fails with an error instead of killing the
  // process.
  signal(SIGPIPE, SIG_IGN);

  try {
    labsim::LabServer server(ParseArguments(argc, argv));
    // With --port 0 the number is known only from this return value, so that is what gets printed.
    const int port = server.Bind();
    const std::string& host = server.Host();
    // An IPv6 address contains colons, so it is bracketed to set the port apart: ::1 with 8089
    // prints as [::1]:8089.
    const bool v6 = host.find(':') != std::string::npos;
    std::printf("listening %s%s%s:%d\n", v6 ? "[" : "", host.c_str(), v6 ? "]" : "", port);
    if (server.FtpPort() != 0) std::printf("ftp %s:%d\n", host.c_str(), server.FtpPort());
    // Output to a pipe is buffered, and Run blocks; without the flush a waiting test would not see
    // the address.
    std::fflush(stdout);

    // Captures the server and the signal set by reference, so it must be joined before either goes
    // out of scope.
    std::thread stopper([&] {
      int signal_number = 0;
      sigwait(&stop_signals, &signal_number);
      // Also called when Run has already returned by itself, since the wake-up below looks like
      // any SIGTERM.
      server.Stop();
    });
    server.Run();
    // Wakes the stopper when the server ended on its own.
    pthread_kill(stopper.native_handle(), SIGTERM);
    // A signal sent before the stopper reaches sigwait stays pending, so the wake-up is not lost.
    stopper.join();
  } catch (const std::exception& e) {
    std::cerr << "labsim: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
