/*
 * The constructor saves the variable's old value before changing it; the destructor writes it
 * back, or unsets the variable when it had not been set before.
 */
#include "support/scoped_env.h"

#include <stdlib.h>

namespace testsupport {
namespace {

void Put(const std::string& name, const std::optional<std::string>& value) {
  if (value)
    setenv(name.c_str(), value->c_str(), 1);
  else
    unsetenv(name.c_str());
}

}  // namespace

ScopedEnv::ScopedEnv(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
  if (const char* old = getenv(name_.c_str())) saved_ = old;
  Put(name_, value);
}

ScopedEnv::~ScopedEnv() { Put(name_, saved_); }

}  // namespace testsupport
