-- wrk script: durable score uploads. Each wrk thread owns its own slice of the sampled
-- names and sends rising scores above every loaded one, so every upload is a real new
-- best that must reach the disk before it is answered.
-- Arguments: sample file, number of wrk threads in all, score base (different for every
-- run), and the number of the first thread of this wrk (when several share the slices).
local pilots = {}
local counter = 0
local base = 1000000
local threads = 0
local all = {}

function setup(thread)
  thread:set("tid", threads)
  threads = threads + 1
  all[#all + 1] = thread
end

function init(args)
  local total = tonumber(args[2])
  base = tonumber(args[3])
  local slice = tid + (tonumber(args[4]) or 0)
  local i = 0
  for line in io.lines(args[1]) do
    local name, token = line:match("^(%S+)\t(%x+)$")
    if name and i % total == slice then pilots[#pilots + 1] = {name, token} end
    i = i + 1
  end
end

local headers = {["Content-Type"] = "application/x-www-form-urlencoded"}

function request()
  counter = counter + 1
  local p = pilots[(counter % #pilots) + 1]
  local body = "name=" .. p[1] .. "&score=" .. (base + counter) .. "&token=" .. p[2]
  return wrk.format("POST", "/morvu/updateScoreByName", headers, body)
end

refused = 0
function response(status, headers, body)
  if status ~= 200 or not body:find('"code":0', 1, true) then refused = refused + 1 end
end

function done(summary, latency, requests)
  local total = 0
  for _, t in ipairs(all) do total = total + (t:get("refused") or 0) end
  io.write(string.format("refused %d\n", total))
end
