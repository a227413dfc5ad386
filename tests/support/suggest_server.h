// The test suggestion source (suggest_server.py) as a fixture: started on a free port of
// 127.0.0.1 when made, stopped when destroyed. Linux only.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace querlo::fakes {

class SuggestServer {
 public:
  // `slow_seconds`: how long /slow keeps its answer back. With `tls`, a certificate and its
  // key (PEM files), it speaks HTTPS.
  struct Tls {
    std::string cert, key;
  };
  explicit SuggestServer(int slow_seconds = 5, const Tls* tls = nullptr)
      : scheme_(tls != nullptr ? "https" : "http") {
    const std::string stem =
        "/tmp/querlo-suggest-" + std::to_string(::getpid()) + "-" + std::to_string(++Serial());
    port_file_ = stem + ".port";
    log_ = stem + ".log";
    std::remove(port_file_.c_str());
    std::ofstream(log_).close();
    const std::string slow = std::to_string(slow_seconds);
    std::vector<const char*> args = {
        "python3",    QUERLO_SUGGEST_SERVER, "--port-file", port_file_.c_str(), "--log",
        log_.c_str(), "--lifetime",          "120",         "--slow",           slow.c_str()};
    if (tls != nullptr) args.insert(args.end(), {"--tls", tls->cert.c_str(), tls->key.c_str()});
    args.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::execvp("python3", const_cast<char* const*>(args.data()));
      ::_exit(127);
    }
    // A busy machine may take a few seconds to start Python; a fault must not hang the test.
    for (int tries = 0; tries < 300 && port_ == 0; ++tries) {
      std::ifstream in(port_file_);
      if (!(in >> port_)) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (port_ == 0) {
      Stop();
      throw std::runtime_error("the suggestion server did not start");
    }
  }
  ~SuggestServer() { Stop(); }
  SuggestServer(const SuggestServer&) = delete;
  SuggestServer& operator=(const SuggestServer&) = delete;

  int Port() const { return port_; }
  // The address of a route with |1| for the terms, e.g. Address("good").
  std::string Address(const std::string& route) const {
    return scheme_ + "://127.0.0.1:" + std::to_string(port_) + "/" + route + "?q=|1|";
  }
  // The request lines received so far.
  std::vector<std::string> Requests() const {
    std::ifstream in(log_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

 private:
  static int& Serial() {
    static int serial = 0;
    return serial;
  }
  void Stop() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
    std::remove(port_file_.c_str());
    std::remove(log_.c_str());
  }

  std::string scheme_;
  pid_t pid_ = -1;
  int port_ = 0;
  std::string port_file_, log_;
};

}  // namespace querlo::fakes
