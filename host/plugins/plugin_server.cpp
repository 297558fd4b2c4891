// The worker side: everything here runs in the forked child, next to the
// plug-in, so that nothing the plug-in does can harm the host.
#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "host/plugins/plugin_protocol.h"
#include "host/plugins/wire.h"
#include "rvs/rvs_interface.h"
#include "zug/zug_interface.h"

namespace host {

namespace {

struct Plugin {
  void* handle = nullptr;
  Interface interface = Interface::kRvs;
  uint32_t exports = 0;
  RvsThinkFunction rvs_think = nullptr;
  RvsInfoFunction rvs_info = nullptr;
  RvsVersionFunction rvs_version = nullptr;
  ZugThinkFunction zug_think = nullptr;
  ZugNameFunction zug_name = nullptr;
  ZugVersionFunction zug_version = nullptr;
  ZugAboutFunction zug_about = nullptr;
  ZugSetupFunction zug_setup = nullptr;
  ZugInitFunction zug_init = nullptr;
  ZugFinishFunction zug_finish = nullptr;
};

template <typename Function>
Function Find(Plugin& plugin, ExportBit bit, const char* name) {
  void* symbol = dlsym(plugin.handle, name);
  if (symbol) plugin.exports |= bit;
  return reinterpret_cast<Function>(symbol);
}

std::string Text(const char* text) {
  if (!text) return {};
  return std::string(text, strnlen(text, kMaxPluginText));
}

bool Send(int fd, char type, const BodyWriter& body) {
  return SendMessage(fd, {type, body.body()});
}

int Fail(int fd, const std::string& message) {
  Send(fd, 'E', BodyWriter().Bytes(message));
  return 0;
}

void AnswerThink(int fd, const Plugin& plugin, const std::string& request) {
  BodyReader in(request);
  if (plugin.interface == Interface::kRvs) {
    const std::string position = in.Bytes();
    const char* reply = plugin.rvs_think(0, position.c_str());
    Send(fd, 'R', BodyWriter().Int(reply == nullptr).Bytes(Text(reply)));
    return;
  }
  ZugBoard board{};
  const std::string cells = in.Bytes();
  std::memcpy(board, cells.data(), std::min(cells.size(), sizeof board));
  const auto own = static_cast<int32_t>(in.Int());
  const auto opponent = static_cast<int32_t>(in.Int());
  auto move_x = static_cast<int32_t>(in.Int());
  auto move_y = static_cast<int32_t>(in.Int());
  const char* remark = plugin.zug_think(0, board, opponent, own, &move_x, &move_y);
  Send(fd, 'R', BodyWriter().Int(move_x).Int(move_y).Int(remark == nullptr).Bytes(Text(remark)));
}

}  // namespace

int ServePlugin(int fd, const std::string& path) {
  Plugin plugin;
  plugin.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!plugin.handle) {
    const char* why = dlerror();
    return Fail(fd, why ? why : "cannot load the library");
  }
  plugin.rvs_think = Find<RvsThinkFunction>(plugin, kRvsThink, "RvsThink");
  plugin.rvs_info = Find<RvsInfoFunction>(plugin, kRvsInfo, "RvsInfo");
  plugin.rvs_version = Find<RvsVersionFunction>(plugin, kRvsVersion, "RvsVersion");
  Find<RvsClientOpeningBookFunction>(plugin, kRvsClientOpeningBook, "RvsClientOpeningBook");
  plugin.zug_think = Find<ZugThinkFunction>(plugin, kZugThink, "zug_think");
  plugin.zug_name = Find<ZugNameFunction>(plugin, kZugName, "zug_name");
  plugin.zug_version = Find<ZugVersionFunction>(plugin, kZugVersion, "zug_version");
  plugin.zug_about = Find<ZugAboutFunction>(plugin, kZugAbout, "zug_about");
  plugin.zug_setup = Find<ZugSetupFunction>(plugin, kZugSetup, "zug_setup");
  plugin.zug_init = Find<ZugInitFunction>(plugin, kZugInit, "zug_init");
  plugin.zug_finish = Find<ZugFinishFunction>(plugin, kZugFinish, "zug_finish");

  if (plugin.rvs_think && plugin.zug_think) {
    // Both think exports: the file extension says which interface is meant.
    plugin.interface =
        std::filesystem::path(path).extension() == ".zug" ? Interface::kZug : Interface::kRvs;
  } else if (plugin.rvs_think) {
    plugin.interface = Interface::kRvs;
  } else if (plugin.zug_think) {
    plugin.interface = Interface::kZug;
  } else {
    return Fail(fd, "not a plug-in: it exports neither RvsThink nor zug_think");
  }

  std::string name;
  int64_t version = -1;
  bool has_version = false;
  if (plugin.interface == Interface::kRvs) {
    if (plugin.rvs_info) name = Text(plugin.rvs_info());
    if (plugin.rvs_version) {
      version = plugin.rvs_version();
      has_version = true;
    }
  } else {
    if (plugin.zug_init) plugin.zug_init(0);
    if (plugin.zug_name) name = Text(plugin.zug_name());
    if (plugin.zug_version) {
      version = plugin.zug_version();
      has_version = true;
    }
  }
  if (!Send(fd, 'H',
            BodyWriter()
                .Int(static_cast<int>(plugin.interface))
                .Int(plugin.exports)
                .Bytes(name)
                .Int(has_version)
                .Int(version))) {
    return 0;
  }

  Message request;
  while (ReceiveMessage(fd, request) == ReceiveStatus::kOk) {
    switch (request.type) {
      case 'T':
        AnswerThink(fd, plugin, request.body);
        break;
      case 'A':
        Send(fd, 'I', BodyWriter().Int(plugin.zug_about ? plugin.zug_about(nullptr) : 0));
        break;
      case 'S':
        Send(fd, 'I', BodyWriter().Int(plugin.zug_setup ? plugin.zug_setup(nullptr) : 0));
        break;
      case 'Q':
        if (plugin.interface == Interface::kZug && plugin.zug_finish) plugin.zug_finish(0);
        dlclose(plugin.handle);
        return 0;
      default:
        return 2;
    }
  }
  // The host went away without saying goodbye.
  if (plugin.interface == Interface::kZug && plugin.zug_finish) plugin.zug_finish(0);
  return 0;
}

}  // namespace host
