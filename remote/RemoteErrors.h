#pragma once

#include <stdexcept>
#include <string>

namespace rotulix::remote {

// Base of every failure raised by the server-access layer.
class ERemoteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The server could not be reached, or the connection to it broke.
class EConnectionError : public ERemoteError {
 public:
  using ERemoteError::ERemoteError;
};

// The server answered a call or fetch with an error message.
class EServerError : public ERemoteError {
 public:
  using ERemoteError::ERemoteError;
};

// The server has no signed-in user on this connection (it restarted, or
// closed an idle connection and a new one was made): signing in again
// and repeating the call is the way on.
class ESessaoEncerrada : public EServerError {
 public:
  using EServerError::EServerError;
};

// The peer sent something that is not a valid message of the protocol.
class EProtocolError : public ERemoteError {
 public:
  using ERemoteError::ERemoteError;
};

// Misuse of a client data set: a missing field, a closed data set, a value
// that cannot be read as the requested type.
class EDatabaseError : public ERemoteError {
 public:
  using ERemoteError::ERemoteError;
};

}  // namespace rotulix::remote
