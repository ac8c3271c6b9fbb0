// The raise request between a second start and the running instance, over a unix socket.
#include "startup/RaiseChannel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

// The socket's address; nullopt when the path does not fit in one.
std::optional<sockaddr_un> Address(const std::filesystem::path& socket) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string& text = socket.native();
  if (text.empty() || text.size() >= sizeof(address.sun_path)) return std::nullopt;
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return address;
}

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

std::filesystem::path RaiseSocketPath(const std::filesystem::path& lockPath) {
  std::filesystem::path socket = lockPath;
  socket.replace_extension(".sock");
  return socket;
}

bool AskRunningInstanceToRaise(const std::filesystem::path& socket) {
  const auto address = Address(socket);
  if (!address) return false;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  int rc;
  do {
    rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof(*address));
  } while (rc != 0 && errno == EINTR);
  // The connection is the request: once connect returns, it waits in the listener's queue. The
  // listener closes it unread, so the word may not go out; it is there for whoever reads along.
  if (rc == 0) (void)::send(fd, "raise\n", 6, MSG_NOSIGNAL | MSG_DONTWAIT);
  ::close(fd);
  return rc == 0;
}

RaiseListener::~RaiseListener() {
  Stop();
}

bool RaiseListener::Start(const std::filesystem::path& socket, std::function<void()> onRaise) {
  Stop();
  // Bound and listening under a name of its own, then renamed into place: once the socket is
  // there, a connection to it is answered.
  std::filesystem::path fresh = socket;
  fresh += "." + std::to_string(::getpid());
  const auto address = Address(fresh);
  if (!address) return false;
  listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (listenFd_ < 0) return false;
  ::unlink(fresh.c_str());
  const bool bound =
      ::bind(listenFd_, reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) == 0;
  // rename() replaces a socket left by an instance that died: the lock we hold says nobody
  // listens on it any more.
  if (!bound || ::chmod(fresh.c_str(), 0600) != 0 || ::listen(listenFd_, 4) != 0 ||
      ::pipe2(stopPipe_, O_CLOEXEC) != 0 || ::rename(fresh.c_str(), socket.c_str()) != 0) {
    CloseFd(listenFd_);
    CloseFd(stopPipe_[0]);
    CloseFd(stopPipe_[1]);
    if (bound) ::unlink(fresh.c_str());
    return false;
  }
  path_ = socket;
  onRaise_ = std::move(onRaise);
  thread_ = std::thread([this] { Serve(); });
  return true;
}

void RaiseListener::Stop() {
  if (thread_.joinable()) {
    const char stop = 0;
    while (::write(stopPipe_[1], &stop, 1) < 0 && errno == EINTR) {
    }
    thread_.join();
  }
  CloseFd(listenFd_);
  CloseFd(stopPipe_[0]);
  CloseFd(stopPipe_[1]);
  if (path_) ::unlink(path_->c_str());
  path_.reset();
}

void RaiseListener::Serve() {
  for (;;) {
    pollfd waits[2] = {{listenFd_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    if (::poll(waits, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (waits[1].revents != 0) return;
    if (waits[0].revents & POLLIN) {
      const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;  // gone before we took it, or EAGAIN: nothing was asked
      ::close(client);
      onRaise_();
    } else if (waits[0].revents != 0) {
      return;  // the listening socket failed
    }
  }
}
