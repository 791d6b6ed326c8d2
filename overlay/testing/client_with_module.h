// A hook client that answers for a module of the test's choosing.
#pragma once

#include "overlay/client/hook_client.h"

class ClientWithModule : public HookClient {
public:
    explicit ClientWithModule(HMODULE module) { module_ = module; }
};
