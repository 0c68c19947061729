/*
 * Supplies the default for stores without an asynchronous side: no lane.
 */
#include "server/BoardStore.h"

#include "server/BoardStoreLane.h"

namespace sd::board {

std::unique_ptr<BoardStoreLane> BoardStore::openLane(boost::asio::io_context&) {
    return nullptr;
}

}  // namespace sd::board
