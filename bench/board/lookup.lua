-- wrk script: GET a look-up route for random names from the loader's sample file.
-- Arguments: sample file, route ("getscore" or "getRankingByName").
local names = {}
local route = "getscore"
local threads = 0

function setup(thread)
  thread:set("tid", threads)
  threads = threads + 1
end

function init(args)
  math.randomseed(1000 + (tid or 0))
  route = args[2] or route
  for line in io.lines(args[1]) do
    local name = line:match("^(%S+)\t")
    if name then names[#names + 1] = name end
  end
end

function request()
  return wrk.format("GET", "/morvu/" .. route .. "?name=" .. names[math.random(#names)])
end
